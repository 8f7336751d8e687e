#pragma once

// The printer object: items at tab columns, line ends, and the end of the document, which
// sends the whole document to the system's default printer through CUPS in one job.
//
// Nothing reaches the printer before endDocument, so a document abandoned part-way (an error
// or a cancelled report in between) leaves nothing half-printed in the queue. Lines are drawn
// as they end into a temporary PDF file that has no name (UnnamedFile.h), readable by the user
// alone, which endDocument sends and which is gone as soon as the printer object is, or the
// program: memory holds one page, whatever the document's length. Pages are laid out in a
// fixed-pitch font, on the default printer's paper (looked up when the first item is printed);
// a full page starts the next one, and an item's text longer than its column goes on in the
// rows below, within that column (LineLayout.h), so nothing is ever cut off or overlaps.
//
// The same document can go to a PDF file instead, written beside it and put in its place only
// once whole (QSaveFile): an abandoned or failed document leaves the file as it was.

#include "runtime/printing/PrintLines.h"

#include <QByteArray>
#include <QString>
#include <limits>
#include <memory>

class QSaveFile;

namespace runtime {

class PageRenderer;
class UnnamedFile;

class Printer {
public:
    // The largest PDF file Qt's writer can make readable: it notes where each part of the file
    // lies as a signed 32-bit number.
    static constexpr qint64 largestDocument = std::numeric_limits<qint32>::max();

    // `document` names the document in messages and in the print queue, e.g. "grade report".
    // A document that would grow past `sizeLimit` bytes is refused, with nothing sent.
    explicit Printer(QString document, qint64 sizeLimit = largestDocument);
    Printer(Printer&&) noexcept;
    ~Printer();

    // A printer that saves the document as the PDF file `path` instead of sending it to the
    // printer, on the locale's paper; the file is replaced when the document ends, not before.
    static Printer toPdfFile(QString document, QString path);
    // Whether the document goes to a file rather than to the printer.
    bool savesToFile() const { return !m_pdfPath.isEmpty(); }

    void print(int column, const QString& text);
    void endLine();

    // Sends the document; returns the print job's number (0 for a PDF file).
    int endDocument();

private:
    void drawEndedLines();
    void startDocument();

    QString m_document;
    qint64 m_sizeLimit;
    QString m_pdfPath;
    PrintLines m_lines;
    // While a document is under way: where it goes, and its pages so far (declared after the
    // file, so that the pages are closed before the file is).
    std::unique_ptr<UnnamedFile> m_temporaryFile;
    std::unique_ptr<QSaveFile> m_pdfFile;
    std::unique_ptr<PageRenderer> m_pages;
    QByteArray m_printerName;
    QByteArray m_printerUri;
};

} // namespace runtime
