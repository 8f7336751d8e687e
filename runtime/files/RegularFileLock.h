#pragma once

// The steps that reading and appending share once a data file is open: make sure it is a
// regular file and let it block again, then take its lock and learn its size under that lock.
// Every failure is raised with the path and the reason, worded for reading or for writing.

#include "runtime/files/FileFailure.h"
#include "runtime/files/FileLock.h"

#include <QString>
#include <chrono>
#include <sys/types.h>

namespace runtime {

enum class Access { Reading, Appending };

// `fd` was opened with O_NONBLOCK, so that a pipe could not hold the open, and with O_APPEND when
// appending (no other status flag either way). Raises when it is not a regular file, else turns
// blocking back on for what follows.
void useOnlyRegularFile(int fd, const QString& path, Access access, const FileContents& contents);

// Takes the file's lock (shared for reading, exclusive for appending) within `lockWait` and
// returns the file's size, which no writer changes while the lock is held.
off_t lockAndMeasure(int fd, const QString& path, Access access, const FileContents& contents,
                     std::chrono::milliseconds lockWait);

} // namespace runtime
