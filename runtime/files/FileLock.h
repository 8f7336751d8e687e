#pragma once

// Takes a file's lock (flock), waiting a few seconds at most: another program that holds the
// lock for longer is reported instead of freezing this one. It never waits without limit.
//
// The wait is the system's own blocking wait, so that writers queued behind each other take
// the lock in turn as it is let go (polling would let one busy writer keep it while the others
// starve). A timer of the waiting thread interrupts the wait every 50 ms to look at the clock;
// it signals with SIGRTMIN, whose handler does nothing and is installed on the first wait,
// unless the program has set one of its own (then the wait polls instead).

namespace runtime {

inline constexpr int lockWaitMilliseconds = 3000;

// `operation` is LOCK_SH or LOCK_EX. Returns 0 when the lock is ours, EWOULDBLOCK when another
// program still held it after lockWaitMilliseconds, or the errno of a failed call.
int lockWithinLimit(int fd, int operation);

} // namespace runtime
