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
// In a folder that other users can write, reaching `path` met a link another user made at
// `where`, or a file another user owns at `where` (`path` itself, or the end of a link).
[[noreturn]] void raiseLinkOfAnotherUser(const QString& path, const QString& where, bool writing);
[[noreturn]] void raiseFileOfAnotherUser(const QString& path, const QString& where, bool writing);
// An append to a file whose last line may be unfinished, which cannot be read to find out.
[[noreturn]] void raiseUnknownLineEnd(const QString& path);

} // namespace runtime
