#pragma once

// The printer object: items at tab columns, line ends, and the end of the document, which
// sends the whole document to the system's default printer through CUPS in one job.
//
// Nothing reaches the printer before endDocument, so a document abandoned part-way (an error
// in between) leaves nothing half-printed in the queue. Pages are laid out in a fixed-pitch
// font; a full page starts the next one, and a line wider than the page continues on the next
// line, indented as it began, so nothing is ever cut off.

#include "runtime/printing/PrintLines.h"

#include <QString>

namespace runtime {

class Printer {
public:
    // `document` names the document in messages and in the print queue, e.g. "grade report".
    explicit Printer(QString document);

    // A printer that writes the document as a PDF file instead of sending it to the printer.
    static Printer toPdfFile(QString document, QString path);

    void print(int column, const QString& text) { m_lines.print(column, text); }
    void endLine() { m_lines.endLine(); }

    // Sends the document; returns the print job's number (0 for a PDF file).
    int endDocument();

private:
    QString m_document;
    QString m_pdfPath;
    PrintLines m_lines;
};

} // namespace runtime
