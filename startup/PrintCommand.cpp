/*
 * Prints the grade report without a window. It sets limits on file writes and page buffers and
 * provides the runtime folder, then makes a QGuiApplication on the offscreen platform. It sends
 * the report through a Printer aimed at the default printer or at a PDF file. Runtime errors and
 * exhaustion of memory become one line on standard error and exit status 1.
 */
#include "PrintCommand.h"

#include "records/GradesFileLocation.h"
#include "report/GradeReport.h"
#include "runtime/RuntimeError.h"
#include "runtime/files/FileSizeLimit.h"
#include "runtime/printing/PageMemory.h"
#include "runtime/printing/Printer.h"
#include "startup/ProgramNames.h"
#include "startup/RuntimeFolder.h"

#include <QGuiApplication>
#include <cstdio>
#include <new>

namespace startup {

namespace {

void printFailure(QString message)
{
    // Keeps the message on one line after "vantelle: ", with its first letter lowered, e.g. "File
    // full" becomes "vantelle: file full".
    message.replace(u'\n', u' ');
    if (!message.isEmpty())
        message[0] = message[0].toLower();
    // Nothing more can be said when the error output itself fails.
    (void)std::fprintf(stderr, "%s: %s\n", program::commandName, message.toLocal8Bit().constData());
}

} // namespace

int printReportFromCommandLine(const QString& pdfFile)
{
    runtime::failWritesPastTheFileSizeLimit();
    runtime::keepPageBuffersInTheHeap();
    provideRuntimeFolder();
    // Qt's offscreen platform, whatever the session names: the pages need fonts, not a display.
    char command[] = "vantelle";
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    char* arguments[] = {command, platformOption, offscreen, nullptr};
    int argumentCount = 3;
    const QGuiApplication application(argumentCount, arguments);
    QCoreApplication::setApplicationName(QString::fromLatin1(program::commandName));

    const QString document = QStringLiteral("grade report");
    try {
        // The printer lives inside the try, so on a throw it is destroyed before the handler runs:
        // nothing is sent, and the PDF file stays as it was.
        runtime::Printer printer = pdfFile.isEmpty()
                                       ? runtime::Printer(document)
                                       : runtime::Printer::toPdfFile(document, pdfFile);
        report::printGradeReport(records::gradesFilePath, printer);
    } catch (const runtime::RuntimeError& error) {
        printFailure(error.message());
        return 1;
    } catch (const std::bad_alloc&) {
        printFailure(QStringLiteral("out of memory: the report was not completed."));
        return 1;
    }
    return 0;
}

} // namespace startup
