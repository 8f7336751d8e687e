#include "Printer.h"

#include "runtime/RuntimeError.h"
#include "runtime/files/SystemReason.h"
#include "runtime/files/UnnamedFile.h"
#include "runtime/printing/CupsLibrary.h"
#include "runtime/printing/PageRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPageSize>
#include <QSaveFile>
#include <QSizeF>
#include <cerrno>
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
    QByteArray uri;
    QPageSize pageSize;
};

// The printer's own word on its state, as its administrator set it (e.g. the reason given when
// it was made to refuse jobs); empty when it has none or cannot be asked.
QString printerStateMessage(const CupsLibrary& cups, const QByteArray& uri)
{
    if (uri.isEmpty())
        return {};
    ipp_t* request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                      uri.constData());
    cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                      "printer-state-message");
    ipp_t* response = cups.doRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response)
        return {};
    ipp_attribute_t* message =
        cups.ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT);
    const char* text = message ? cups.ippGetString(message, 0, nullptr) : nullptr;
    QString found = QString::fromUtf8(text ? text : "").trimmed();
    cups.ippDelete(response);
    if (found.endsWith(u'.'))
        found.chop(1);
    return found;
}

// Whether the print service answers a request at all: a job that fails while it does not was
// lost on the way to it (the service stopped, say), not refused by the printer.
bool printServiceAnswers(const CupsLibrary& cups)
{
    ipp_t* response =
        cups.doRequest(CUPS_HTTP_DEFAULT, cups.ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    if (!response)
        return false;
    cups.ippDelete(response);
    return true;
}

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
    if (destination) {
        return {QByteArray(destination->name),
                QByteArray(cups.getOption("printer-uri-supported", destination->num_options,
                                          destination->options)),
                defaultPageSize(cups, destination)};
    }

    if (list.count == 0 && cups.lastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        throw RuntimeError(QStringLiteral("Cannot print the %1: there is no default printer, "
                                          "because the print service is not running. Save the "
                                          "%1 as a PDF file instead.")
                               .arg(document),
                           ErrorKind::NoPrinter);
    }
    throw RuntimeError(QStringLiteral("Cannot print the %1: there is no default printer. Choose "
                                      "one in the desktop's printer settings, or save the %1 as "
                                      "a PDF file.")
                           .arg(document),
                       ErrorKind::NoPrinter);
}

// Paper for a PDF file, which no printer chose: Letter where the locale measures in inches
// (the United States), A4 elsewhere.
QPageSize localPaper()
{
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                         ? QPageSize::Letter
                         : QPageSize::A4);
}

} // namespace

Printer::Printer(QString document, qint64 sizeLimit)
    : m_document(std::move(document)), m_sizeLimit(sizeLimit)
{
}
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
    if (!m_pages)
        startDocument();
    m_lines.print(column, text);
    drawEndedLines();
}

void Printer::endLine()
{
    if (!m_pages)
        startDocument();
    m_lines.endLine();
    drawEndedLines();
}

void Printer::drawEndedLines()
{
    for (const PrintLine& line : m_lines.takeEndedLines())
        m_pages->addLine(line);
}

// Opens the pages: for the printer, in an unnamed temporary file on its default paper.
void Printer::startDocument()
{
    QPageSize pageSize(QPageSize::A4);
    if (m_pdfPath.isEmpty()) {
        const CupsLibrary& cups = cupsLibrary(m_document);
        const DefaultPrinter printer = defaultPrinter(cups, m_document);
        m_temporaryFile =
            std::make_unique<UnnamedFile>(QStringLiteral("Cannot print the %1").arg(m_document));
        m_printerName = printer.name;
        m_printerUri = printer.uri;
        pageSize = printer.pageSize;
    } else {
        // Written beside the named file and put in its place only once whole.
        auto file = std::make_unique<QSaveFile>(m_pdfPath);
        errno = 0;
        if (!file->open(QIODevice::WriteOnly)) {
            const int error = errno;
            const QFileInfo target(m_pdfPath);
            const QString reason =
                target.isDir() ? systemReason(EISDIR)
                : error == ENOENT
                    ? QStringLiteral("the folder %1 does not exist").arg(target.path())
                : error != 0 ? systemReason(error)
                             : file->errorString();
            throw RuntimeError(
                QStringLiteral("Cannot save the %1 as %2: %3.").arg(m_document, m_pdfPath, reason),
                QStringLiteral("Nothing was saved."),
                QStringLiteral("Choose another name or folder, and try again."));
        }
        m_pdfFile = std::move(file);
        pageSize = localPaper();
    }
    QFileDevice* file =
        m_temporaryFile ? static_cast<QFileDevice*>(&m_temporaryFile->file()) : m_pdfFile.get();
    m_pages = std::make_unique<PageRenderer>(pageSize, file, m_document, m_sizeLimit);
}

int Printer::endDocument()
{
    if (!m_pages)
        startDocument();
    // The line still open, if any, ends the document; an empty document is one blank page.
    for (const PrintLine& line : m_lines.lines())
        m_pages->addLine(line);
    // Whatever happens from here on, the next document starts afresh.
    m_lines = PrintLines();
    const std::unique_ptr<UnnamedFile> temporaryFile = std::move(m_temporaryFile);
    const std::unique_ptr<QSaveFile> pdfFile = std::move(m_pdfFile);
    const std::unique_ptr<PageRenderer> pages = std::move(m_pages);
    const QByteArray printerName = std::exchange(m_printerName, {});
    const QByteArray printerUri = std::exchange(m_printerUri, {});
    pages->finish();
    if (pdfFile) {
        if (!pdfFile->commit()) {
            throw RuntimeError(QStringLiteral("Cannot save the %1 as %2: %3.")
                                   .arg(m_document, m_pdfPath, pdfFile->errorString()),
                               QStringLiteral("Nothing was saved; a file of that name was left as "
                                              "it was."),
                               QStringLiteral("Choose another name or folder, and try again."));
        }
        return 0;
    }

    // CUPS copies the file into its queue before this returns; the file may then go.
    const CupsLibrary& cups = cupsLibrary(m_document);
    const int job = cups.printFile(printerName.constData(),
                                   QFile::encodeName(temporaryFile->path()).constData(),
                                   m_document.toUtf8().constData(), 0, nullptr);
    if (job == 0) {
        // Taken before anything else is asked: every request replaces it.
        QString reason = QString::fromUtf8(cups.lastErrorString());
        if (!printServiceAnswers(cups)) {
            throw RuntimeError(
                QStringLiteral("Cannot print the %1: the print service stopped, or could not be "
                               "reached, while the %1 was being sent to the printer %2; nothing "
                               "was printed. Try again once the print service runs (the command "
                               "lpstat -r tells whether it does).")
                    .arg(m_document, QString::fromLocal8Bit(printerName)));
        }
        if (reason.endsWith(u'.'))
            reason.chop(1);
        const QString stateMessage = printerStateMessage(cups, printerUri);
        if (!stateMessage.isEmpty())
            reason += QStringLiteral(": ") + stateMessage;
        throw RuntimeError(
            QStringLiteral("Cannot print the %1: the printer %2 refused the job: %3. Nothing was "
                           "printed. Try again once the printer takes jobs (the command lpstat -p "
                           "%2 tells whether it does), or choose another default printer in the "
                           "desktop's printer settings.")
                .arg(m_document, QString::fromLocal8Bit(printerName), reason));
    }
    return job;
}

} // namespace runtime
