#include "GuardedOpen.h"

#include "runtime/files/FileFailure.h"
#include "runtime/files/RetryOnInterrupt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

namespace runtime {

namespace {

// As many links in a row as the system itself follows before it gives up with ELOOP.
constexpr int maximumLinks = 40;

bool othersCanWrite(const struct stat& folder)
{
    if (folder.st_mode & (S_IWGRP | S_IWOTH))
        return true;
    return folder.st_uid != ::geteuid() && (folder.st_mode & S_IWUSR);
}

int openFolder(int base, const QByteArray& path)
{
    const int fd = retryOnInterrupt(
        [&] { return ::openat(base, path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    // A folder that may be passed through but not listed still serves as a place to open in.
    if (fd < 0 && errno == EACCES)
        return ::openat(base, path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

// A path as the system reads it: the folder part ("." when there is none) and the last name.
std::pair<QByteArray, QByteArray> splitPath(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArray("."), path};
    return {slash == 0 ? QByteArray("/") : path.left(slash), path.mid(slash + 1)};
}

// The text of the link open at `link`, read from that very link.
QByteArray linkTarget(int link)
{
    QByteArray target(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t size = ::readlinkat(link, "", target.data(), size_t(target.size()));
        if (size < 0)
            return {};
        if (size < target.size())
            return target.left(size);
        target.resize(target.size() * 2);
    }
}

} // namespace

bool openGuarded(const QString& path, int flags, Access access, GuardedFile& opened)
{
    const bool writing = access == Access::Appending;
    const auto [folderPath, fileName] = splitPath(QFile::encodeName(path));
    Descriptor folder(openFolder(AT_FDCWD, folderPath));
    if (folder.get() < 0)
        return false;
    QByteArray name = fileName;
    QString shownPath = path; // where the name stands, for the messages

    for (int links = 0;; ++links) {
        struct stat status {};
        if (::fstat(folder.get(), &status) < 0)
            return false;
        const bool shared = othersCanWrite(status);

        Descriptor file(retryOnInterrupt([&] {
            return ::openat(folder.get(), name.constData(),
                            flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        }));
        if (file.get() >= 0) {
            // In a folder others can write, a file of another user's is refused.
            if (shared) {
                if (::fstat(file.get(), &status) < 0)
                    return false;
                if (S_ISREG(status.st_mode) && status.st_uid != ::geteuid())
                    raiseFileOfAnotherUser(path, shownPath, writing);
            }
            opened.file = std::move(file);
            opened.folder = std::move(folder);
            return true;
        }
        // Another user's file that this user may not open is theirs all the same: say so, rather
        // than only that permission was denied.
        const int error = errno;
        if (error == EACCES && shared &&
            ::fstatat(folder.get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid != ::geteuid())
            raiseFileOfAnotherUser(path, shownPath, writing);
        // O_NOFOLLOW meeting a link fails with ELOOP; with O_EXCL, any name fails with EEXIST.
        errno = error;
        if (error != ELOOP)
            return false;

        const Descriptor link(
            ::openat(folder.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (link.get() < 0 || ::fstat(link.get(), &status) < 0)
            return false;
        if (links == maximumLinks) {
            errno = ELOOP;
            return false;
        }
        if (!S_ISLNK(status.st_mode))
            continue; // replaced by something else meanwhile: look again
        if (shared && status.st_uid != ::geteuid())
            raiseLinkOfAnotherUser(path, shownPath, writing);

        const QByteArray target = linkTarget(link.get());
        if (target.isEmpty())
            return false;
        const auto [targetFolder, targetName] = splitPath(target);
        Descriptor next(openFolder(target.startsWith('/') ? AT_FDCWD : folder.get(), targetFolder));
        if (next.get() < 0)
            return false;
        folder = std::move(next);
        name = targetName.isEmpty() ? QByteArray(".") : targetName;
        const QString targetPath = QFile::decodeName(target);
        shownPath = QDir::cleanPath(target.startsWith('/')
                                        ? targetPath
                                        : QFileInfo(shownPath).absolutePath() + u'/' + targetPath);
        // Only the path itself is ever made, never the end of a link.
        flags &= ~(O_CREAT | O_EXCL);
    }
}

} // namespace runtime
