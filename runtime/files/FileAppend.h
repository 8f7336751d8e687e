#pragma once

// Whole-record appends to a data file.
//
// appendToFile never loses or half-writes data: the bytes go out in one locked append, are
// synced to the disk before it returns, and a write that fails part-way is cut back so the
// file stays exactly as it was (if even the cut-back fails, the message says so). Several
// copies of the program may append at once; the lock keeps their records whole and apart. When
// the file's last line has no line end (an editor left none, or a writer died part-way through
// a record), the same write first ends that line, so the new record never joins it; a file that
// may be written but not read cannot show its last byte, so a non-empty one is refused rather
// than risk that. The name of a new file is synced into its folder before a record is written
// to it, by whichever writer comes first.
//
// The file is opened as GuardedOpen.h says: in a folder that other users can write, another
// user's link or file is refused.
//
// Only a regular file is written: a pipe, device or folder at the path is refused without
// waiting on it, and a lock held by another program is waited for `lockWait` at most. A write
// past the file-size limit fails and is cut back like any other, once the program
// ignores the signal for it (FileSizeLimit.h).

#include "runtime/files/FileFailure.h"
#include "runtime/files/FileLock.h"

#include <QByteArrayView>
#include <QString>
#include <chrono>

namespace runtime {

// `contents` names what the file holds, for the messages.
void appendToFile(const QString& path, QByteArrayView bytes, const FileContents& contents,
                  std::chrono::milliseconds lockWait = defaultLockWait);

} // namespace runtime
