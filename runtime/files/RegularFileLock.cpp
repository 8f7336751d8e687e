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
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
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
