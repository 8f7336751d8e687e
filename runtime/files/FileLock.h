#pragma once

// Takes a file's locks, waiting a limited time: another program that holds the file for longer
// is reported instead of freezing this one. It never waits without limit.
//
// Two locks are taken together, so that every other program's lock on the file is honoured and
// every other program honours ours: flock, and a record lock over the whole file owned by the
// open file (fcntl F_OFD_SETLK), which conflicts with the record locks of fcntl and lockf. They
// are tried without blocking; while either is held elsewhere, the one taken is let go and both
// are tried again about every millisecond until the limit. Waiting writers are therefore not
// served in turn; the limit is what bounds the wait. On a file system without record locks,
// flock alone is taken.

#include <chrono>

namespace runtime {

enum class LockKind { Shared, Exclusive };

inline constexpr std::chrono::milliseconds defaultLockWait{3000};

// Returns 0 when the locks are ours, EWOULDBLOCK when another program still held one after
// `limit`, or the errno of a failed call. A shared lock needs a descriptor open for reading,
// an exclusive one a descriptor open for writing.
int lockWithinLimit(int fd, LockKind kind, std::chrono::milliseconds limit);

// Lets both locks go; closing the file does the same.
void unlockFile(int fd);

} // namespace runtime
