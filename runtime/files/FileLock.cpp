#include "FileLock.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace runtime {

namespace {

// A record lock over the whole file, owned by the open file as flock's lock is.
int recordLock(int fd, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &lock);
}

bool isHeldElsewhere(int error)
{
    return error == EWOULDBLOCK || error == EAGAIN || error == EACCES || error == EINTR;
}

// File systems that keep no record locks say so with one of these.
bool hasNoRecordLocks(int error)
{
    return error == EINVAL || error == ENOLCK || error == EOPNOTSUPP;
}

// One try at both locks: 0, EWOULDBLOCK while either is held elsewhere, or another errno.
int tryLocks(int fd, LockKind kind)
{
    const bool shared = kind == LockKind::Shared;
    if (::flock(fd, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0)
        return isHeldElsewhere(errno) ? EWOULDBLOCK : errno;
    if (recordLock(fd, shared ? F_RDLCK : F_WRLCK) == 0)
        return 0;
    const int error = errno;
    if (hasNoRecordLocks(error))
        return 0;
    ::flock(fd, LOCK_UN);
    return isHeldElsewhere(error) ? EWOULDBLOCK : error;
}

} // namespace

int lockWithinLimit(int fd, LockKind kind, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    for (;;) {
        const int result = tryLocks(fd, kind);
        if (result != EWOULDBLOCK || deadline.hasExpired())
            return result;
        // A little unevenly, so that waiting copies of the program do not try in step.
        QThread::usleep(QRandomGenerator::global()->bounded(500, 1500));
    }
}

void unlockFile(int fd)
{
    recordLock(fd, F_UNLCK);
    ::flock(fd, LOCK_UN);
}

} // namespace runtime
