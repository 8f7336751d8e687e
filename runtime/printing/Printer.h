#pragma once

// The printer object: items at tab columns, line ends, and the end of the document, which
// sends the whole document to the system's default printer through CUPS in one job.
//
// Nothing reaches the printer before endDocument, so a document abandoned part-way (an error
// in between) leaves nothing half-printed in the queue. Lines are drawn as they end, into a
// temporary PDF file that endDocument sends; memory holds one page, whatever the document's
// length. Pages are laid out in a fixed-pitch font, on the default printer's paper (looked up
// when the first line ends); a full page starts the next one, and a line wider than the page
// continues on the next line, indented as it began, so nothing is ever cut off.

#include "runtime/printing/PrintLines.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace runtime {

class PageRenderer;

class Printer {
public:
    // `document` names the document in messages and in the print queue, e.g. "grade report".
    explicit Printer(QString document);
    Printer(Printer&&) noexcept;
    ~Printer();

    // A printer that writes the document as a PDF file instead of sending it to the printer.
    static Printer toPdfFile(QString document, QString path);

    void print(int column, const QString& text);
    void endLine();

    // Sends the document; returns the print job's number (0 for a PDF file).
    int endDocument();

private:
    void drawEndedLines();
    void startDocument();

    QString m_document;
    QString m_pdfPath;
    PrintLines m_lines;
    // While a document is under way: its pages so far, and where they go.
    std::unique_ptr<PageRenderer> m_pages;
    std::unique_ptr<QTemporaryDir> m_folder;
    QByteArray m_printerName;
};

} // namespace runtime
