#include "FileLock.h"

#include <QDeadlineTimer>
#include <QThread>
#include <cerrno>
#include <sys/file.h>

namespace runtime {

int lockWithinLimit(int fd, int operation)
{
    // The wait starts short, so that appends queued behind each other follow quickly, and
    // grows to 50 ms between tries.
    const QDeadlineTimer deadline(lockWaitMilliseconds);
    int pause = 1;
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return 0;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return errno;
        if (deadline.hasExpired())
            return EWOULDBLOCK;
        QThread::msleep(qMin<qint64>(pause, qMax<qint64>(1, deadline.remainingTime())));
        pause = qMin(pause * 2, 50);
    }
}

} // namespace runtime
