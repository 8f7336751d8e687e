#pragma once

// The errors raised when a data file cannot be read or written, worded for the user with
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
// A write that failed with `errorNumber` and whose part-written bytes could not be cut back.
[[noreturn]] void raiseWriteErrorWithRemnant(const QString& path, int errorNumber,
                                             int cutBackErrorNumber);
[[noreturn]] void raiseNotAFile(const QString& path, mode_t mode, bool writing);

} // namespace runtime
