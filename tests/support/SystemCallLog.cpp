/*
 * Swaps the write and fsync entries of runtime::systemCalls() for wrappers that append each call
 * to a file-wide list. The wrappers can make folder syncs fail with a chosen errno. The destructor
 * puts the saved table back. The list and the failure code are shared by all objects, and
 * constructing one clears the list.
 */
#include "SystemCallLog.h"

#include <QFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList logged;
int folderSyncFailure = 0;

QString folderIdentity(const struct stat& status)
{
    // Folders are identified by device and inode, so folderSync() matches the logged entry however
    // the path is spelled.
    return QStringLiteral("sync folder %1:%2").arg(status.st_dev).arg(status.st_ino);
}

ssize_t loggedWrite(int fd, const void* bytes, size_t size)
{
    logged.append(QStringLiteral("write"));
    return ::write(fd, bytes, size);
}

int loggedSync(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        logged.append(folderIdentity(status));
        // A folder sync then fails without calling fsync; file syncs always reach fsync.
        if (folderSyncFailure != 0) {
            errno = folderSyncFailure;
            return -1;
        }
    } else {
        logged.append(QStringLiteral("sync file"));
    }
    return ::fsync(fd);
}

} // namespace

SystemCallLog::SystemCallLog(int folderSyncError) : m_saved(runtime::systemCalls())
{
    logged.clear();
    folderSyncFailure = folderSyncError;
    runtime::systemCalls().write = loggedWrite;
    runtime::systemCalls().fsync = loggedSync;
}

SystemCallLog::~SystemCallLog()
{
    runtime::systemCalls() = m_saved;
}

QStringList SystemCallLog::calls() const
{
    return logged;
}

QString SystemCallLog::folderSync(const QString& folder)
{
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return QStringLiteral("(no folder %1)").arg(folder);
    return folderIdentity(status);
}
