// Appending with fsync against the bare system calls that do the same, and reading a large
// grades file back.

#include "Goal.h"
#include "records/GradesFile.h"
#include "records/GradesReader.h"
#include "records/RecordFormat.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <numeric>
#include <unistd.h>
#include <vector>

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

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

} // namespace

int main()
{
    QTemporaryDir drive(QDir::currentPath() + "/bench-drive-XXXXXX");
    qputenv("VANTELLE_DRIVE_A", QFile::encodeName(drive.path()));
    const records::GradeRecord record{"Doe, Pat", "B"};
    const QByteArray bytes = records::encodeRecord(record);

    // One of each in turn, so that both see the same disk and machine conditions; a sync's time
    // varies widely, so the medians are compared.
    const int appends = 900;
    std::vector<double> programTimes;
    std::vector<double> bareTimes;
    const QByteArray barePath = QFile::encodeName(drive.filePath("bare.dat"));
    for (int i = 0; i < appends; ++i) {
        programTimes.push_back(
            secondsFor([&] { records::appendGradeRecord(records::gradesFilePath, record); }));
        bareTimes.push_back(secondsFor([&] { bareAppend(barePath, bytes); }));
    }
    const double programSeconds = medianOf(programTimes);
    const double bareSeconds = medianOf(bareTimes);
    const double appendRatio = programSeconds / bareSeconds;
    std::printf("an append with fsync: %.2f ms; bare open/write/fsync/close: %.2f ms; time ratio "
                "%.2f (goal <= 1.1; medians of %d each, taken in turn): %s\n",
                programSeconds * 1000, bareSeconds * 1000, appendRatio, appends,
                goalVerdict(appendRatio <= 1.1));
    const double programMean = std::accumulate(programTimes.begin(), programTimes.end(), 0.0);
    const double bareMean = std::accumulate(bareTimes.begin(), bareTimes.end(), 0.0);
    std::printf("  the same as means, slow syncs included: %.2f ms and %.2f ms; ratio %.2f\n",
                programMean / appends * 1000, bareMean / appends * 1000, programMean / bareMean);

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
    // One record at a time, as the report reads them.
    qsizetype readCount = 0;
    qsizetype nameCharacters = 0;
    const double processorBefore = processorSeconds();
    const double readSeconds = secondsFor([&] {
        records::GradesReader reader(records::gradesFilePath);
        while (const auto record = reader.next()) {
            ++readCount;
            nameCharacters += record->name.size();
        }
    });
    // On a busy machine the reader waits for a processor; its own processor time shows that.
    const double readProcessorSeconds = processorSeconds() - processorBefore;
    QByteArray raw;
    const double rawSeconds = secondsFor([&] {
        QFile file(drive.filePath("grades.dat"));
        file.open(QIODevice::ReadOnly);
        raw = file.readAll();
    });
    const double millionsPerSecond = readCount / readSeconds / 1e6;
    std::printf("records read: %.2f million per second (%lld records, %.3f s, of which %.3f s on "
                "a processor; reading the bytes alone %.3f s; goal >= 5 million per second): %s\n",
                millionsPerSecond, static_cast<long long>(readCount), readSeconds,
                readProcessorSeconds, rawSeconds,
                goalVerdict(readCount == recordCount && millionsPerSecond >= 5));
    std::printf("names read: %lld characters in all\n", static_cast<long long>(nameCharacters));
    if (readCount != recordCount) {
        std::fprintf(stderr, "read %lld records of the %d written\n",
                     static_cast<long long>(readCount), recordCount);
        return 1;
    }
    return 0;
}
