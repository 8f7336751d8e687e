#pragma once

// Makes a folder and any missing folder above it so that they outlast a power cut: each new
// folder's name is synced into the folder that holds it before the next step, so a file later
// made and synced inside can never be left without a path to it. A folder made meanwhile by
// another program counts as new: that program may not sync it.

#include <QString>
#include <sys/types.h>

namespace runtime {

// `folder` itself is made with `mode` (less the umask); a folder already there is left as it
// is. Returns 0, or the errno of the step that failed.
int makeFoldersDurably(const QString& folder, mode_t mode);

} // namespace runtime
