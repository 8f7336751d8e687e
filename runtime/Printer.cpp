/*
 * Collects a document's lines through PrintLines. On endDocument, it renders them to PDF: straight
 * to the chosen file for a PDF printer, or else to a temporary file that CUPS sends to the default
 * printer at that printer's page size. Failures raise a RuntimeError naming the document.
 */
#include "Printer.h"

#include "CupsLibrary.h"
#include "PageRenderer.h"
#include "RuntimeError.h"

#include <QPrinterInfo>
#include <QTemporaryDir>

namespace runtime {

namespace {

// Frees the CUPS destination list when defaultPrinterName leaves, including when it throws.
struct DestinationList {
    explicit DestinationList(const CupsLibrary& cups) : cups(cups) {}
    ~DestinationList() { cups.freeDests(count, destinations); }
    const CupsLibrary& cups;
    int count = 0;
    cups_dest_t* destinations = nullptr;
};

// The default printer's queue name; raises when there is none.
QByteArray defaultPrinterName(const CupsLibrary& cups, const QString& document)
{
    DestinationList list(cups);
    list.count = cups.getDests2(CUPS_HTTP_DEFAULT, &list.destinations);
    // With no name and no instance, getDest picks the default destination from the list.
    const cups_dest_t* destination = cups.getDest(nullptr, nullptr, list.count, list.destinations);
    if (destination)
        return QByteArray(destination->name);

    // An empty list caused by the print service being down gets its own message.
    if (list.count == 0 && cups.lastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        throw RuntimeError(QStringLiteral("Cannot print the %1: there is no default printer, "
                                          "because the print service is not running.")
                               .arg(document));
    }
    throw RuntimeError(
        QStringLiteral("Cannot print the %1: there is no default printer.").arg(document));
}

QPageSize pageSizeOf(const QByteArray& printerName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromLocal8Bit(printerName));
    const QPageSize size = info.isNull() ? QPageSize() : info.defaultPageSize();
    // A printer that Qt does not know, or that has no valid default size, prints on A4.
    return size.isValid() ? size : QPageSize(QPageSize::A4);
}

} // namespace

Printer::Printer(QString document) : m_document(std::move(document)) {}

Printer Printer::toPdfFile(QString document, QString path)
{
    Printer printer(std::move(document));
    printer.m_pdfPath = std::move(path);
    return printer;
}

int Printer::endDocument()
{
    const QStringList lines = m_lines.lines();
    // The buffer is emptied before rendering, so a failed print does not carry its lines into the
    // next document.
    m_lines = PrintLines();
    if (!m_pdfPath.isEmpty()) {
        // A saved PDF is always A4, whatever printer exists.
        renderPdf(lines, QPageSize(QPageSize::A4), m_pdfPath, m_document);
        return 0;
    }

    const CupsLibrary& cups = cupsLibrary(m_document);
    const QByteArray printerName = defaultPrinterName(cups, m_document);
    // The temporary folder and the PDF inside it are removed when this function returns.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        throw RuntimeError(QStringLiteral("Cannot print the %1: no temporary folder: %2.")
                               .arg(m_document, folder.errorString()));
    }
    const QString pdf = folder.filePath(QStringLiteral("document.pdf"));
    renderPdf(lines, pageSizeOf(printerName), pdf, m_document);

    // CUPS copies the file into its queue before this returns; the folder may then go.
    const int job = cups.printFile(printerName.constData(), QFile::encodeName(pdf).constData(),
                                   m_document.toUtf8().constData(), 0, nullptr);
    // A job id of 0 means the job was refused. The CUPS reason's final period is dropped because
    // the message adds its own, so "Not found." ends the message as "refused the job: Not found."
    if (job == 0) {
        QString reason = QString::fromUtf8(cups.lastErrorString());
        if (reason.endsWith(u'.'))
            reason.chop(1);
        throw RuntimeError(
            QStringLiteral("Cannot print the %1: the printer %2 refused the job: %3.")
                .arg(m_document, QString::fromLocal8Bit(printerName), reason));
    }
    // The CUPS job id is returned. Saving to a PDF file returns 0.
    return job;
}

} // namespace runtime
