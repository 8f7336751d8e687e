// Appending with fsync against the bare system calls that do the same, and reading a large
// grades file back, record by record.

#include "Goal.h"
#include "records/GradesFile.h"
#include "records/GradesReader.h"
#include "records/RecordFormat.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <linux/openat2.h>
#include <numeric>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// The program's append reduced to its system calls: the folder reached in one call that refuses
// any link on the way, its owner and mode looked at, the file opened without following a link
// and looked at, both kinds of lock taken, the size and the last byte read under them, the
// write and the sync.
void sameCallsAppend(const QByteArray& folder, const QByteArray& bytes)
{
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    const int place = int(::syscall(SYS_openat2, AT_FDCWD, folder.constData(), &how, sizeof how));
    if (place < 0) {
        std::perror("openat2");
        std::exit(1);
    }
    struct stat status {};
    ::fstat(place, &status);
    const int fd =
        ::openat(place, "same-calls.dat",
                 O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::perror("open");
        std::exit(1);
    }
    ::fstat(fd, &status);
    ::fcntl(fd, F_SETFL, O_APPEND);
    ::flock(fd, LOCK_EX | LOCK_NB);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    ::fcntl(fd, F_OFD_SETLK, &lock);
    ::fstat(fd, &status);
    char last = 0;
    if (status.st_size > 0 && ::pread(fd, &last, 1, status.st_size - 1) != 1)
        std::perror("pread");
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        std::perror("write");
    ::fsync(fd);
    ::close(place);
    ::close(fd);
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

    // In pairs, one right after the other, the first place alternating; a sync's time varies
    // widely, so the pairs are many. The goal is judged against the same system calls made bare:
    // locking, checking the file and its folder and finding where the last line ends need more
    // calls than a bare append makes, and the goal is what the program adds to those. The bare
    // open/write/fsync/close is shown beside it.
    const int appends = 900;
    const QByteArray barePath = QFile::encodeName(drive.filePath("bare.dat"));
    const QByteArray folder = QFile::encodeName(drive.path());
    const auto programAppend = [&] {
        return secondsFor([&] { records::appendGradeRecord(records::gradesFilePath, record); });
    };
    const bench::Pairs againstSameCalls = bench::pairedRuns(appends, programAppend, [&] {
        return secondsFor([&] { sameCallsAppend(folder, bytes); });
    });
    const bench::Pairs pairs = bench::pairedRuns(
        appends, programAppend, [&] { return secondsFor([&] { bareAppend(barePath, bytes); }); });
    std::printf("an append with fsync: %.2f ms; its system calls made bare: %.2f ms; bare "
                "open/write/fsync/close: %.2f ms (medians)\n",
                againstSameCalls.programTimes().median * 1000,
                againstSameCalls.peerTimes().median * 1000, pairs.peerTimes().median * 1000);
    bench::printGoal("an append with fsync / its system calls made bare, paired ratio",
                     againstSameCalls.ratios(), bench::atMost(1.1));
    std::printf("  an append with fsync / a bare open/write/fsync/close, paired ratio: %.2f (95 %% "
                "interval %s of %d)\n",
                pairs.ratios().median, bench::interval(pairs.ratios()).c_str(), appends);
    const double programSum = std::accumulate(pairs.program.begin(), pairs.program.end(), 0.0);
    const double bareSum = std::accumulate(pairs.peer.begin(), pairs.peer.end(), 0.0);
    std::printf("  the same as means, slow syncs included: %.2f ms and %.2f ms; ratio %.2f\n",
                programSum / appends * 1000, bareSum / appends * 1000, programSum / bareSum);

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
    // One record at a time, as the report reads them; the whole file again and again, each
    // reading giving one rate. The file was just written, so it is read from memory and the
    // reading is the processor's work alone: the goal is judged on the reader's own processor
    // time, which a busy machine does not stretch, and the rate by the clock is shown beside it.
    const int readings = 15;
    qsizetype readCount = 0;
    std::vector<double> millionsPerProcessorSecond;
    std::vector<double> millionsPerSecond;
    for (int i = 0; i < readings; ++i) {
        readCount = 0;
        const double processorBefore = processorSeconds();
        const double seconds = secondsFor([&] {
            records::GradesReader reader(records::gradesFilePath);
            while (reader.next())
                ++readCount;
        });
        millionsPerProcessorSecond.push_back(readCount / (processorSeconds() - processorBefore) /
                                             1e6);
        millionsPerSecond.push_back(readCount / seconds / 1e6);
    }
    std::printf("records read: %lld per reading; by the clock %.2f million per second (median)\n",
                static_cast<long long>(readCount), bench::spreadOf(millionsPerSecond).median);
    bench::printGoal("records read, millions per second of processor time",
                     bench::spreadOf(millionsPerProcessorSecond), bench::atLeast(5));
    if (readCount != recordCount) {
        std::fprintf(stderr, "read %lld records of the %d written\n",
                     static_cast<long long>(readCount), recordCount);
        return 1;
    }
    return 0;
}
