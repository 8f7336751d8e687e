#pragma once

// The errors raised when a data file cannot be read or written, worded for the user with
// the real path and the true reason, that nothing was written or read, and what to do: a missing
// folder, a link to nothing, a pipe or a device where a file should be, another program holding the
// file, another user's link or file. It never guesses a reason the system did not give. What the
// file holds is named in the caller's words (FileContents), as only the caller knows it.

#include <QString>
#include <sys/types.h>

namespace runtime {

// What a data file holds, as the messages name it: one item and several, e.g. "record" and
// "records"; and the environment variable that chooses the folder the file is in, which the
// messages' advice names.
struct FileContents {
    const char* item;
    const char* items;
    const char* folderVariable;
};

// The plain words for a path that is not a regular file, e.g. "it is a pipe, not a file";
// empty for a regular file.
QString notAFileReason(mode_t mode);

[[noreturn]] void raiseWriteError(const QString& path, int errorNumber,
                                  const FileContents& contents);
[[noreturn]] void raiseReadError(const QString& path, int errorNumber,
                                 const FileContents& contents);
// A write that failed with `errorNumber` and whose part-written bytes could not be cut back.
[[noreturn]] void raiseWriteErrorWithRemnant(const QString& path, int errorNumber,
                                             int cutBackErrorNumber, const FileContents& contents);
[[noreturn]] void raiseNotAFile(const QString& path, mode_t mode, bool writing,
                                const FileContents& contents);

// In a folder that other users can write, reaching `path` met, at `where` (`path` itself, a
// folder on the way or the end of a link): a link another user made; a file another user owns;
// something other than a file that belongs to another user and may not be opened (`mode`); a
// file with `names` names; or, when writing, the user's own file that others may read (`mode`,
// group `group`).
[[noreturn]] void raiseLinkOfAnotherUser(const QString& path, const QString& where, bool writing,
                                         const FileContents& contents);
[[noreturn]] void raiseFileOfAnotherUser(const QString& path, const QString& where, bool writing,
                                         const FileContents& contents);
[[noreturn]] void raiseNotAFileOfAnotherUser(const QString& path, const QString& where, mode_t mode,
                                             bool writing, const FileContents& contents);
[[noreturn]] void raiseFileWithSeveralNames(const QString& path, const QString& where,
                                            nlink_t names, bool writing,
                                            const FileContents& contents);
[[noreturn]] void raiseFileOthersCanRead(const QString& path, const QString& where, mode_t mode,
                                         gid_t group, const FileContents& contents);

// An append to a file whose last line may be unfinished, which cannot be read to find out.
[[noreturn]] void raiseUnknownLineEnd(const QString& path, const FileContents& contents);

} // namespace runtime
