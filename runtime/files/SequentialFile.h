#pragma once

// Whole-record appends to the grades file.
//
// appendToFile never loses or half-writes data: the bytes go out in one locked append, are
// synced to the disk before it returns, and a write that fails part-way is cut back so the
// file stays exactly as it was. Several copies of the program may append at once; the lock
// keeps their records whole and apart. When the file's last line has no line end (an editor
// left none, or a writer died part-way through a record), the same write first ends that line,
// so the new record never joins it.
//
// Only a regular file is written: a pipe, device or folder at the path is refused without
// waiting on it, and a lock held by another program is waited for a few seconds at most.
// SIGXFSZ is ignored from the first append on (unless the program set its own handler), so a
// file-size limit makes the write fail, and be cut back, instead of ending the program.

#include <QByteArrayView>
#include <QString>

namespace runtime {

void appendToFile(const QString& path, QByteArrayView bytes);

} // namespace runtime
