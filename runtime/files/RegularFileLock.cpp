#include "RegularFileLock.h"

#include "runtime/files/FileFailure.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace runtime {

namespace {

[[noreturn]] void raise(const QString& path, Access access, int errorNumber,
                        const FileContents& contents)
{
    access == Access::Appending ? raiseWriteError(path, errorNumber, contents)
                                : raiseReadError(path, errorNumber, contents);
}

} // namespace

void useOnlyRegularFile(int fd, const QString& path, Access access, const FileContents& contents)
{
    const bool writing = access == Access::Appending;
    struct stat info {};
    if (::fstat(fd, &info) < 0)
        raise(path, access, errno, contents);
    if (!S_ISREG(info.st_mode))
        raiseNotAFile(path, info.st_mode, writing, contents);
    // A regular file: O_NONBLOCK, which kept a pipe from holding up the open, goes. O_APPEND is
    // the only other status flag a data file is opened with.
    if (::fcntl(fd, F_SETFL, writing ? O_APPEND : 0) < 0)
        raise(path, access, errno, contents);
}

off_t lockAndMeasure(int fd, const QString& path, Access access, const FileContents& contents,
                     std::chrono::milliseconds lockWait)
{
    const LockKind kind = access == Access::Appending ? LockKind::Exclusive : LockKind::Shared;
    if (const int failure = lockWithinLimit(fd, kind, lockWait))
        raise(path, access, failure, contents);
    // Under the lock the size is final: every writer waits until it is let go.
    struct stat info {};
    if (::fstat(fd, &info) < 0)
        raise(path, access, errno, contents);
    return info.st_size;
}

} // namespace runtime
