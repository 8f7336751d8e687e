#pragma once

// Takes a file's lock (flock), waiting a few seconds at most: another program that holds the
// lock for longer is reported instead of freezing this one. It never waits without limit.

namespace runtime {

inline constexpr int lockWaitMilliseconds = 3000;

// `operation` is LOCK_SH or LOCK_EX. Returns 0 when the lock is ours, EWOULDBLOCK when another
// program still held it after lockWaitMilliseconds, or the errno of a failed call.
int lockWithinLimit(int fd, int operation);

} // namespace runtime
