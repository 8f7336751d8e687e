#include "RegularFileLock.h"

#include "runtime/files/FileFailure.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace runtime {

off_t lockRegularFile(int fd, const QString& path, Access access,
                      std::chrono::milliseconds lockWait)
{
    const bool writing = access == Access::Appending;
    const auto raise = [&](int errorNumber) {
        writing ? raiseWriteError(path, errorNumber) : raiseReadError(path, errorNumber);
    };

    struct stat info {};
    if (::fstat(fd, &info) < 0)
        raise(errno);
    if (!S_ISREG(info.st_mode))
        raiseNotAFile(path, info.st_mode, writing);
    // A regular file: O_NONBLOCK, which kept a pipe from holding up the open, goes. O_APPEND is
    // the only other status flag a data file is opened with.
    if (::fcntl(fd, F_SETFL, writing ? O_APPEND : 0) < 0)
        raise(errno);

    if (const int failure =
            lockWithinLimit(fd, writing ? LockKind::Exclusive : LockKind::Shared, lockWait))
        raise(failure);
    // Under the lock the size is final: every writer waits until it is let go.
    if (::fstat(fd, &info) < 0)
        raise(errno);
    return info.st_size;
}

} // namespace runtime
