// Memory for a grades file that is one line of 60 MB with no line end (a file that is not a
// grades file, or one damaged beyond repair): the reader hands such a line on in pieces, so
// the memory it needs is a small multiple of the longest line the program writes (128 KiB), not
// of the line, and the report prints the pieces one after another. Reading, and printing the
// report to a PDF file, each run in a child process of its own, which reports how far its peak
// memory rose meanwhile. Goals, whatever the line's length: reading under 2 MB; printing under
// 40 MB (one page and the longest line). Then a grades file of 4 MiB of NUL bytes (what a power
// cut can leave): its report prints within 10 seconds, every character's look found once.
// Usage: LongLineBench [megabytes]

#include "Goal.h"
#include "records/GradesFileLocation.h"
#include "records/GradesReader.h"
#include "records/LineSplitter.h"
#include "report/GradeReport.h"
#include "runtime/files/FileSizeLimit.h"
#include "runtime/printing/PageMemory.h"
#include "runtime/printing/Printer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr double readingGoalMegabytes = 2.0;
constexpr double printingGoalMegabytes = 40.0;

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int readAll()
{
    const long before = peakKilobytes();
    records::GradesReader reader(records::gradesFilePath);
    qint64 pieces = 0;
    qint64 characters = 0;
    while (const auto record = reader.next()) {
        ++pieces;
        characters += record->name.size();
    }
    const double rise = (peakKilobytes() - before) / 1024.0;
    std::printf("%lld pieces, %lld characters; peak memory rose by %.1f MB (goal < %.0f MB)",
                qint64(pieces), qint64(characters), rise, readingGoalMegabytes);
    return rise < readingGoalMegabytes ? 0 : 1;
}

int printAll(const QString& pdf)
{
    const long before = peakKilobytes();
    runtime::Printer printer = runtime::Printer::toPdfFile(QStringLiteral("grade report"), pdf);
    report::printGradeReport(records::gradesFilePath, printer);
    const double rise = (peakKilobytes() - before) / 1024.0;
    std::printf("PDF of %lld MB; peak memory rose by %.1f MB (goal < %.0f MB)",
                static_cast<long long>(QFile(pdf).size() >> 20), rise, printingGoalMegabytes);
    return rise < printingGoalMegabytes ? 0 : 1;
}

// Runs this program again with `arguments` and prints what it said, its time and whether it met
// its goal; false only when it failed to run (a missed goal is no failure of the benchmark).
bool measure(const char* what, const QStringList& arguments, double goalSeconds = 0)
{
    QElapsedTimer timer;
    timer.start();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    const bool ran = child.exitStatus() == QProcess::NormalExit &&
                     (child.exitCode() == 0 || child.exitCode() == 1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%s: %s in %.1f s: %s\n", what, child.readAllStandardOutput().constData(), seconds,
                ran ? goalVerdict(child.exitCode() == 0) : "FAILED");
    if (ran && goalSeconds > 0)
        std::printf("%s: %.1f s (goal <= %.0f s): %s\n", what, seconds, goalSeconds,
                    goalVerdict(seconds <= goalSeconds));
    return ran;
}

} // namespace

int main(int argc, char* argv[])
{
    // Measured as the program runs: with the file-size-limit signal ignored, pages' buffers kept.
    runtime::failWritesPastTheFileSizeLimit();
    runtime::keepPageBuffersInTheHeap();
    if (argc == 2 && QByteArrayView(argv[1]) == "read") {
        QCoreApplication application(argc, argv);
        return readAll();
    }
    if (argc == 3 && QByteArrayView(argv[1]) == "print") {
        QGuiApplication application(argc, argv);
        return printAll(QString::fromLocal8Bit(argv[2]));
    }

    QCoreApplication application(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 60;
    QTemporaryDir drive(QDir::currentPath() + "/bench-drive-XXXXXX");
    QFile file(drive.filePath("grades.dat"));
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    const QByteArray block(1 << 20, 'x');
    file.write("\"");
    for (qint64 i = 0; i < megabytes; ++i)
        file.write(block);
    file.close();

    qputenv("VANTELLE_DRIVE_A", QFile::encodeName(drive.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(drive.path()));
    std::printf("one line of %lld MB without a line end (the longest line read whole: %lld KiB)\n",
                static_cast<long long>(megabytes),
                static_cast<long long>(records::longestLine / 1024));
    const bool read = measure("reading every piece", {QStringLiteral("read")});
    const bool printed = measure("printing the report to PDF",
                                 {QStringLiteral("print"), drive.filePath("report.pdf")});

    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    file.write(QByteArray(4 << 20, '\0'));
    file.close();
    const bool nuls = measure("printing the report of 4 MiB of NUL bytes",
                              {QStringLiteral("print"), drive.filePath("report.pdf")}, 10);
    return read && printed && nuls ? 0 : 1;
}
