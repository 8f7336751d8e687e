// Peak memory and time for a grades file of 100 MB: reading every record, and printing the
// whole report into a PDF file (the same pages the printer gets). Each runs in a child process
// of its own, so that its peak is its own. Goal: under 300 MB at the peak, however large the
// file; memory holds one piece of the file, the longest line and one page.
// Usage: LargeFileBench [megabytes]

#include "Goal.h"
#include "records/GradesFile.h"
#include "records/GradesReader.h"
#include "records/RecordFormat.h"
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
#include <sys/wait.h>

namespace {

void writeGradesFile(const QString& path, qint64 megabytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::exit(2);
    const qint64 size = megabytes << 20;
    QByteArray block;
    for (int i = 0; file.size() < size; ++i) {
        block += records::encodeRecord(
            {QStringLiteral("Student %1").arg(i), QString(QChar(u'A' + i % 5))});
        if (block.size() >= 1 << 20) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
}

int readAll()
{
    records::GradesReader reader(records::gradesFilePath);
    qint64 count = 0;
    while (reader.next())
        ++count;
    std::printf("%lld records", static_cast<long long>(count));
    return 0;
}

int printAll(const QString& pdf)
{
    runtime::Printer printer = runtime::Printer::toPdfFile(QStringLiteral("grade report"), pdf);
    report::printGradeReport(records::gradesFilePath, printer);
    std::printf("PDF of %lld MB", static_cast<long long>(QFile(pdf).size() >> 20));
    return 0;
}

// Runs this program again with `arguments`; prints what it said, its time and the peak
// resident memory of the children so far. False when the run failed.
bool measure(const char* what, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const bool ran = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    std::printf("%s: %s in %.1f s; peak memory %.0f MB (goal < 300 MB): %s\n", what,
                child.readAllStandardOutput().constData(), timer.nsecsElapsed() / 1e9,
                usage.ru_maxrss / 1024.0,
                ran ? goalVerdict(usage.ru_maxrss < 300 * 1024) : "FAILED");
    return ran;
}

} // namespace

int main(int argc, char* argv[])
{
    // As the program runs: with the file-size-limit signal ignored, pages' buffers kept.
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
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    QTemporaryDir drive(QDir::currentPath() + "/bench-drive-XXXXXX");
    qputenv("VANTELLE_DRIVE_A", QFile::encodeName(drive.path()));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(drive.path()));
    writeGradesFile(drive.filePath("grades.dat"), megabytes);
    std::printf("grades file of %lld MB\n", static_cast<long long>(megabytes));
    // Reading first: RUSAGE_CHILDREN keeps the largest peak, and printing needs more.
    const bool read = measure("reading every record", {QStringLiteral("read")});
    const bool printed = measure("printing the report to PDF",
                                 {QStringLiteral("print"), drive.filePath("report.pdf")});
    return read && printed ? 0 : 1;
}
