/*
 * Creates a folder and the missing folders above it, from the outermost down, syncing each
 * folder's parent after each mkdir.
 */
#include "FolderCreation.h"

#include "runtime/files/Descriptor.h"
#include "runtime/files/SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace runtime {

namespace {

int syncFolder(const QString& folder)
{
    const Descriptor fd(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || systemCalls().fsync(fd.get()) < 0)
        return errno;
    return 0;
}

} // namespace

int makeFoldersDurably(const QString& folder, mode_t mode)
{
    QStringList missing;
    // Climbs from the cleaned absolute path until a level exists, prepending each missing one: for
    // /a/b/c with only /a present this gives [/a/b, /a/b/c].
    for (QString level = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
         !QFileInfo::exists(level); level = QFileInfo(level).absolutePath()) {
        missing.prepend(level);
        if (QFileInfo(level).isRoot())
            break;
    }
    for (const QString& level : missing) {
        // Only the requested folder gets the given mode; the folders above it get 0777, less the
        // umask.
        const mode_t levelMode = level == missing.last() ? mode : 0777;
        // EEXIST is accepted, so a level made meanwhile by another program is still synced below.
        if (::mkdir(QFile::encodeName(level).constData(), levelMode) < 0 && errno != EEXIST)
            return errno;
        // Syncs the parent, since that is where the new folder's name is recorded.
        if (const int failure = syncFolder(QFileInfo(level).absolutePath()))
            return failure;
    }
    // If the path already exists as something that is not a folder, nothing is made and ENOTDIR is
    // returned.
    return QFileInfo(folder).isDir() ? 0 : ENOTDIR;
}

} // namespace runtime
