#pragma once

// The errors raised when the grades file cannot be read or written, worded for the user with
// the real path and the true reason: a missing folder, a link to nothing, a pipe or a device
// where a file should be, another program holding the file. It never guesses a reason the
// system did not give.

#include <QString>
#include <sys/types.h>

namespace runtime {

// The plain words for a path that is not a regular file, e.g. "it is a pipe, not a file";
// empty for a regular file.
QString notAFileReason(mode_t mode);

[[noreturn]] void raiseWriteError(const QString& path, int errorNumber);
[[noreturn]] void raiseReadError(const QString& path, int errorNumber);
[[noreturn]] void raiseNotAFile(const QString& path, mode_t mode, bool writing);

// For a descriptor opened with O_NONBLOCK (so that a pipe cannot hold the open): raises when it
// is not a regular file, else turns blocking back on for the reads, writes and lock to come.
void requireRegularFile(int fd, const QString& path, bool writing);

} // namespace runtime
