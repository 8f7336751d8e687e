// Appending with fsync against the bare system calls that do the same, and reading a large
// grades file back.

#include "Goal.h"
#include "records/GradesFile.h"
#include "records/RecordFormat.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

double secondsFor(auto work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

void bareAppend(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT, 0600);
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        std::perror("write");
    ::fsync(fd);
    ::close(fd);
}

} // namespace

int main()
{
    QTemporaryDir drive(QDir::currentPath() + "/bench-drive-XXXXXX");
    qputenv("VANTELLE_DRIVE_A", QFile::encodeName(drive.path()));
    const records::GradeRecord record{"Doe, Pat", "B"};
    const QByteArray bytes = records::encodeRecord(record);

    const int appends = 300;
    // Alternate the two so that both see the same disk conditions.
    double programSeconds = 0;
    double bareSeconds = 0;
    const QByteArray barePath = QFile::encodeName(drive.filePath("bare.dat"));
    for (int round = 0; round < 3; ++round) {
        programSeconds += secondsFor([&] {
            for (int i = 0; i < appends; ++i)
                records::appendGradeRecord(records::gradesFilePath, record);
        });
        bareSeconds += secondsFor([&] {
            for (int i = 0; i < appends; ++i)
                bareAppend(barePath, bytes);
        });
    }
    const double appendRatio = programSeconds / bareSeconds;
    std::printf("appends with fsync: %.0f per second; bare open/write/fsync/close: %.0f per "
                "second; time ratio %.2f (goal <= 1.1): %s\n",
                3 * appends / programSeconds, 3 * appends / bareSeconds, appendRatio,
                goalVerdict(appendRatio <= 1.1));

    const int recordCount = 1'000'000;
    {
        QByteArray contents;
        contents.reserve(qsizetype(recordCount) * 24);
        for (int i = 0; i < recordCount; ++i)
            contents += records::encodeRecord({QStringLiteral("Student %1").arg(i), "C"});
        QFile file(drive.filePath("grades.dat"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(contents);
    }
    qsizetype readCount = 0;
    const double readSeconds =
        secondsFor([&] { readCount = records::readGradeRecords(records::gradesFilePath).size(); });
    QByteArray raw;
    const double rawSeconds = secondsFor([&] {
        QFile file(drive.filePath("grades.dat"));
        file.open(QIODevice::ReadOnly);
        raw = file.readAll();
    });
    const double millionsPerSecond = readCount / readSeconds / 1e6;
    std::printf("records read: %.2f million per second (%lld records, %.3f s; reading the bytes "
                "alone %.3f s; goal >= 5 million per second): %s\n",
                millionsPerSecond, static_cast<long long>(readCount), readSeconds, rawSeconds,
                goalVerdict(readCount == recordCount && millionsPerSecond >= 5));
    if (readCount != recordCount) {
        std::fprintf(stderr, "read %lld records of the %d written\n",
                     static_cast<long long>(readCount), recordCount);
        return 1;
    }
    return 0;
}
