#include "Printer.h"

#include "runtime/RuntimeError.h"
#include "runtime/printing/CupsLibrary.h"
#include "runtime/printing/PageRenderer.h"

#include <QFile>
#include <QPageSize>
#include <QSizeF>
#include <QTemporaryDir>
#include <utility>

namespace runtime {

namespace {

struct DestinationList {
    explicit DestinationList(const CupsLibrary& cups) : cups(cups) {}
    ~DestinationList() { cups.freeDests(count, destinations); }
    const CupsLibrary& cups;
    int count = 0;
    cups_dest_t* destinations = nullptr;
};

struct DefaultPrinter {
    QByteArray name;
    QPageSize pageSize;
};

// The paper the printer takes by default (the print service's "media-default"); A4 when it
// does not say.
QPageSize defaultPageSize(const CupsLibrary& cups, cups_dest_t* destination)
{
    QPageSize size(QPageSize::A4);
    cups_dinfo_t* info = cups.copyDestInfo(CUPS_HTTP_DEFAULT, destination);
    if (!info)
        return size;
    cups_size_t media{};
    ipp_attribute_t* mediaDefault =
        cups.findDestDefault(CUPS_HTTP_DEFAULT, destination, info, CUPS_MEDIA);
    const char* mediaName = mediaDefault ? cups.ippGetString(mediaDefault, 0, nullptr) : nullptr;
    if (mediaName &&
        cups.getDestMediaByName(CUPS_HTTP_DEFAULT, destination, info, mediaName, 0, &media) &&
        media.width > 0 && media.length > 0) {
        // CUPS gives hundredths of a millimetre; a standard size is taken by its own name.
        const QPageSize found(QSizeF(media.width / 100.0, media.length / 100.0),
                              QPageSize::Millimeter);
        if (found.isValid())
            size = found;
    }
    cups.freeDestInfo(info);
    return size;
}

// The default printer's queue name and paper; raises when there is none.
DefaultPrinter defaultPrinter(const CupsLibrary& cups, const QString& document)
{
    DestinationList list(cups);
    list.count = cups.getDests2(CUPS_HTTP_DEFAULT, &list.destinations);
    cups_dest_t* destination = cups.getDest(nullptr, nullptr, list.count, list.destinations);
    if (destination)
        return {QByteArray(destination->name), defaultPageSize(cups, destination)};

    if (list.count == 0 && cups.lastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        throw RuntimeError(QStringLiteral("Cannot print the %1: there is no default printer, "
                                          "because the print service is not running.")
                               .arg(document));
    }
    throw RuntimeError(QStringLiteral("Cannot print the %1: there is no default printer. Choose "
                                      "one in the desktop's printer settings, or install a "
                                      "printer that makes PDF files (the Debian package "
                                      "printer-driver-cups-pdf).")
                           .arg(document));
}

} // namespace

Printer::Printer(QString document) : m_document(std::move(document)) {}
Printer::Printer(Printer&&) noexcept = default;
Printer::~Printer() = default;

Printer Printer::toPdfFile(QString document, QString path)
{
    Printer printer(std::move(document));
    printer.m_pdfPath = std::move(path);
    return printer;
}

void Printer::print(int column, const QString& text)
{
    m_lines.print(column, text);
    drawEndedLines();
}

void Printer::endLine()
{
    m_lines.endLine();
    drawEndedLines();
}

void Printer::drawEndedLines()
{
    const QStringList lines = m_lines.takeEndedLines();
    if (lines.isEmpty())
        return;
    if (!m_pages)
        startDocument();
    for (const QString& line : lines)
        m_pages->addLine(line);
}

// Opens the pages: for the printer, in a temporary folder on its default paper.
void Printer::startDocument()
{
    if (!m_pdfPath.isEmpty()) {
        m_pages = std::make_unique<PageRenderer>(QPageSize(QPageSize::A4), m_pdfPath, m_document);
        return;
    }
    const CupsLibrary& cups = cupsLibrary(m_document);
    const DefaultPrinter printer = defaultPrinter(cups, m_document);
    auto folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) {
        throw RuntimeError(QStringLiteral("Cannot print the %1: no temporary folder: %2.")
                               .arg(m_document, folder->errorString()));
    }
    m_pages = std::make_unique<PageRenderer>(
        printer.pageSize, folder->filePath(QStringLiteral("document.pdf")), m_document);
    m_folder = std::move(folder);
    m_printerName = printer.name;
}

int Printer::endDocument()
{
    // The line still open, if any, ends the document; an empty document is one blank page.
    const QStringList lastLines = m_lines.lines();
    m_lines = PrintLines();
    if (!m_pages)
        startDocument();
    for (const QString& line : lastLines)
        m_pages->addLine(line);
    // Whatever happens from here on, the next document starts afresh.
    const std::unique_ptr<PageRenderer> pages = std::move(m_pages);
    const std::unique_ptr<QTemporaryDir> folder = std::move(m_folder);
    const QByteArray printerName = std::exchange(m_printerName, {});
    pages->finish();
    if (!folder)
        return 0;

    // CUPS copies the file into its queue before this returns; the folder may then go.
    const CupsLibrary& cups = cupsLibrary(m_document);
    const QString pdf = folder->filePath(QStringLiteral("document.pdf"));
    const int job = cups.printFile(printerName.constData(), QFile::encodeName(pdf).constData(),
                                   m_document.toUtf8().constData(), 0, nullptr);
    if (job == 0) {
        QString reason = QString::fromUtf8(cups.lastErrorString());
        if (reason.endsWith(u'.'))
            reason.chop(1);
        throw RuntimeError(
            QStringLiteral("Cannot print the %1: the printer %2 refused the job: %3.")
                .arg(m_document, QString::fromLocal8Bit(printerName), reason));
    }
    return job;
}

} // namespace runtime
