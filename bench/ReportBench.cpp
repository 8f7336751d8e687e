// The grade report with many records: the time until the job is handed to the default printer,
// next to CUPS's own text-to-PDF filter on the same listing, and how the time grows with the
// number of records. tools/bench.sh runs it on the private print service with its printer
// disabled (jobs queue, nothing prints), and removes that service with its queue afterwards.

#include "Goal.h"
#include "records/GradesFile.h"
#include "records/RecordFormat.h"
#include "report/GradeReport.h"
#include "runtime/files/FileSizeLimit.h"
#include "runtime/printing/PageMemory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

QByteArray gradesFile(int records)
{
    QByteArray bytes;
    for (int i = 0; i < records; ++i)
        bytes += records::encodeRecord(
            {QStringLiteral("Student %1").arg(i), QString(QChar(u'A' + i % 5))});
    return bytes;
}

QByteArray listing(int records)
{
    QByteArray text = "    Student        Grade\n\n";
    for (int i = 0; i < records; ++i) {
        text += QStringLiteral("    %1%2\n")
                    .arg(QStringLiteral("Student %1").arg(i).leftJustified(15))
                    .arg(QChar(u'A' + i % 5))
                    .toUtf8();
    }
    return text;
}

double printSeconds(const QTemporaryDir& drive, int records)
{
    QFile file(drive.filePath(QStringLiteral("grades.dat")));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(gradesFile(records));
    file.close();

    QElapsedTimer timer;
    timer.start();
    runtime::Printer printer(QStringLiteral("grade report"));
    report::printGradeReport(records::gradesFilePath, printer);
    return timer.nsecsElapsed() / 1e9;
}

// CUPS's filter program lives in /usr/sbin, which a normal user's PATH leaves out.
QString cupsfilterProgram()
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("cupsfilter"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(
            QStringLiteral("cupsfilter"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (program.isEmpty())
        throw std::runtime_error("cupsfilter, the peer of this benchmark, is not installed (Debian "
                                 "package cups)");
    return program;
}

// Raises when cupsfilter did not make the PDF: no figure is taken from a run that failed.
double cupsfilterSeconds(const QTemporaryDir& drive, int records)
{
    const QString text = drive.filePath(QStringLiteral("listing.txt"));
    QFile file(text);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(listing(records));
    file.close();

    const QString program = cupsfilterProgram();
    const QString pdf = drive.filePath(QStringLiteral("listing.pdf"));
    QFile::remove(pdf);
    QProcess cupsfilter;
    cupsfilter.setStandardOutputFile(pdf);
    QElapsedTimer timer;
    timer.start();
    cupsfilter.start(program, {QStringLiteral("-i"), QStringLiteral("text/plain"),
                               QStringLiteral("-m"), QStringLiteral("application/pdf"), text});
    const bool finished = cupsfilter.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    QFile made(pdf);
    if (!finished || cupsfilter.exitStatus() != QProcess::NormalExit ||
        cupsfilter.exitCode() != 0 || !made.open(QIODevice::ReadOnly) ||
        !made.read(5).startsWith("%PDF-")) {
        throw std::runtime_error(
            QStringLiteral("%1 did not make the PDF (%2, exit status %3): %4")
                .arg(program, cupsfilter.errorString())
                .arg(cupsfilter.exitCode())
                .arg(QString::fromLocal8Bit(cupsfilter.readAllStandardError()).trimmed())
                .toStdString());
    }
    return seconds;
}

} // namespace

int main(int argc, char* argv[])
{
    // Hundreds of thousands of lines must never reach a real printer.
    if (qEnvironmentVariableIsEmpty("VANTELLE_PRINT_SERVICE")) {
        std::fprintf(stderr, "The report benchmark prints only to the private print service; run "
                             "it through tools/bench.sh (make bench), which starts one.\n");
        return 1;
    }
    // As the program runs: with the file-size-limit signal ignored, pages' buffers kept.
    runtime::failWritesPastTheFileSizeLimit();
    runtime::keepPageBuffersInTheHeap();
    QGuiApplication application(argc, argv);
    QTemporaryDir drive(QDir::currentPath() + QStringLiteral("/report-bench-XXXXXX"));
    qputenv("VANTELLE_DRIVE_A", QFile::encodeName(drive.path()));

    try {
        for (const int records : {10'000, 30'000, 100'000}) {
            const double seconds = printSeconds(drive, records);
            std::printf("report of %d records handed to the printer: %.2f s (%.1f us per record)\n",
                        records, seconds, seconds / records * 1e6);
        }
        // In pairs, one right after the other, the first place alternating.
        const bench::Pairs pairs = bench::pairedRuns(
            9, [&] { return printSeconds(drive, 100'000); },
            [&] { return cupsfilterSeconds(drive, 100'000); });
        std::printf("100000 records: %.2f s; cupsfilter text to PDF of the same listing: %.2f s "
                    "(medians)\n",
                    pairs.programTimes().median, pairs.peerTimes().median);
        bench::printGoal("report of 100000 records / cupsfilter, paired ratio", pairs.ratios(),
                         bench::atMost(1));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
