#pragma once

// Opens a data file so that no other user decides what is read or written.
//
// In a folder that another user can write (writable by its group or by everyone, sticky or not,
// or owned by another user), that user could have put a link there to one of this user's own
// files or folders, a second name for one of them (a hard link), or made the data file first,
// readable by them. So in such a folder a link is followed only when this program's own user
// made it, and a regular file is used only when it belongs to this user and has no other name;
// for appending, also only when no one else may read it. Anything else is refused, saying which
// and why, before a byte is read or written. In a folder only the user can write, links are
// followed as ever.
//
// The rule holds for every name on the path, not only the last. A folder's owner matters only
// for a link or a file standing in it, so a path with no link on it needs only the file's own
// folder judged: the system walks such a path to that folder in one call that refuses any link
// (openat2 with RESOLVE_NO_SYMLINKS, which can forbid links but not judge who made them). Any
// other path (a link on it, or a folder that may be passed through but not listed) is walked
// one name at a time, each opened with O_NOFOLLOW relative to its folder's descriptor, and a link
// met on the way has its text walked the same way from the folder it stands in. Either way ".."
// means what the system means (the folder above the one reached, through any link), and every
// owner is read from an open descriptor (the folder's, the link's own, the file's), so nothing
// can be swapped between a check and its use.

#include "runtime/files/Descriptor.h"
#include "runtime/files/FileFailure.h"
#include "runtime/files/RegularFileLock.h"

#include <QString>

namespace runtime {

struct GuardedFile {
    Descriptor file;
    Descriptor folder; // the folder the file was found or made in
};

// Opens `path` with `flags`, to which O_NOFOLLOW, O_NONBLOCK and O_CLOEXEC are added; O_CREAT
// makes the file (owner-only) at `path` itself, never through a link. Returns false with errno
// set when the system refuses; raises when another user's link or file stands in the way.
bool openGuarded(const QString& path, int flags, Access access, const FileContents& contents,
                 GuardedFile& opened);

} // namespace runtime
