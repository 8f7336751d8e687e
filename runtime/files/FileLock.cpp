#include "FileLock.h"

#include <QDeadlineTimer>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/file.h>
#include <unistd.h>

namespace runtime {

namespace {

constexpr long tickNanoseconds = 50'000'000;

void doNothing(int) {}

// True when SIGRTMIN interrupts a blocking call with our empty handler.
bool wakeUpSignalReady()
{
    static const bool ready = [] {
        struct sigaction current {};
        if (::sigaction(SIGRTMIN, nullptr, &current) != 0)
            return false;
        if (current.sa_handler == doNothing)
            return true;
        if (current.sa_handler != SIG_DFL)
            return false;
        struct sigaction action {};
        action.sa_handler = doNothing;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0; // no SA_RESTART: the wait must return with EINTR
        return ::sigaction(SIGRTMIN, &action, nullptr) == 0;
    }();
    return ready;
}

// Waits in flock, woken every tick by a timer of this thread to look at the clock.
int blockingWait(int fd, int operation, const QDeadlineTimer& deadline)
{
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGRTMIN;
    event._sigev_un._tid = ::gettid(); // sigev_notify_thread_id, which glibc does not name
    timer_t timer;
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0)
        return -1;
    const itimerspec ticks{{0, tickNanoseconds}, {0, tickNanoseconds}};
    ::timer_settime(timer, 0, &ticks, nullptr);

    sigset_t wakeUp, previous;
    sigemptyset(&wakeUp);
    sigaddset(&wakeUp, SIGRTMIN);
    ::pthread_sigmask(SIG_UNBLOCK, &wakeUp, &previous);
    int result = EWOULDBLOCK;
    while (!deadline.hasExpired()) {
        if (::flock(fd, operation) == 0) {
            result = 0;
            break;
        }
        if (errno != EINTR) {
            result = errno;
            break;
        }
    }
    ::timer_delete(timer);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return result;
}

int pollingWait(int fd, int operation, const QDeadlineTimer& deadline)
{
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0)
            return 0;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        if (deadline.hasExpired())
            return EWOULDBLOCK;
        QThread::msleep(1);
    }
}

} // namespace

int lockWithinLimit(int fd, int operation)
{
    if (::flock(fd, operation | LOCK_NB) == 0)
        return 0;
    if (errno != EWOULDBLOCK && errno != EINTR)
        return errno;
    const QDeadlineTimer deadline(lockWaitMilliseconds);
    if (wakeUpSignalReady()) {
        const int result = blockingWait(fd, operation, deadline);
        if (result >= 0)
            return result;
    }
    return pollingWait(fd, operation, deadline);
}

} // namespace runtime
