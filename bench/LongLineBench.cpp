// Reading memory for a grades file that is one line of 60 MB with no line end (a file that
// is not a grades file, or one damaged beyond repair): the reader hands such a line on in
// pieces, so the memory it needs is a small multiple of the longest line the program writes
// (128 KiB), not of the line. The reading runs in a child process of its own, which reports
// how far its peak memory rose while reading. Goal: under 2 MB, whatever the line's length.
// Usage: LongLineBench [megabytes]

#include "records/GradesFileLocation.h"
#include "records/GradesReader.h"
#include "records/LineSplitter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr double goalMegabytes = 2.0;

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
    std::printf("%lld pieces, %lld characters; peak memory rose by %.1f MB", qint64(pieces),
                qint64(characters), (peakKilobytes() - before) / 1024.0);
    return (peakKilobytes() - before) / 1024.0 < goalMegabytes ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 2 && QByteArrayView(argv[1]) == "read")
        return readAll();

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
    QElapsedTimer timer;
    timer.start();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("read")});
    child.waitForFinished(-1);
    std::printf("one line of %lld MB without a line end: %s in %.1f s (goal: a rise under %.0f MB, "
                "the longest line being %lld KiB)%s\n",
                static_cast<long long>(megabytes), child.readAllStandardOutput().constData(),
                timer.nsecsElapsed() / 1e9, goalMegabytes,
                static_cast<long long>(records::longestLine / 1024),
                child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 ? ""
                                                                                    : "; FAILED");
    return child.exitCode();
}
