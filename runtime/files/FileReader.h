#pragma once

// Reads a file from start to end in pieces, so that no more than one piece is held at a time.
//
// It reads the file as it was when opened: the size is taken under the shared lock, which
// waits for any append in progress, and the lock is then let go so that appends can go on while
// the reader works. Appends only ever add whole records after that size (and cut back only
// their own bytes), so the part read never changes under the reader. Only a regular file is
// read: a pipe, device or folder is refused without blocking, so a link to /dev/zero can never
// be read without end. It is opened as GuardedOpen.h says: in a folder that other users can
// write, another user's link or file is refused.

#include "runtime/files/Descriptor.h"
#include "runtime/files/FileFailure.h"
#include "runtime/files/FileLock.h"

#include <QString>
#include <chrono>
#include <sys/types.h>

namespace runtime {

class FileReader {
public:
    // Raises when the file cannot be opened, is not a regular file, or another program holds
    // it locked for longer than `lockWait`. `contents` names what the file holds, for the
    // messages.
    FileReader(const QString& path, const FileContents& contents,
               std::chrono::milliseconds lockWait = defaultLockWait);

    // Reads up to `capacity` bytes into `buffer`; returns how many, 0 at the end.
    qsizetype read(char* buffer, qsizetype capacity);

private:
    QString m_path;
    FileContents m_contents;
    Descriptor m_file;
    off_t m_remaining = 0;
};

} // namespace runtime
