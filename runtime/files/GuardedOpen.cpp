#include "GuardedOpen.h"

#include "runtime/files/RetryOnInterrupt.h"

#include <QByteArrayList>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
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

// The folder open as a place at `place`, opened for reading so that it can be synced; a folder
// that may be passed through but not listed stays open as a place, which serves as well.
Descriptor folderAt(Descriptor place)
{
    const int readable = retryOnInterrupt(
        [&] { return ::openat(place.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    return readable >= 0 ? Descriptor(readable) : std::move(place);
}

Descriptor openRoot()
{
    return folderAt(Descriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)));
}

// The names of a path in order, without the empty and "." ones, which change nothing.
QByteArrayList namesOf(const QByteArray& path)
{
    QByteArrayList names = path.split('/');
    names.removeIf([](const QByteArray& name) { return name.isEmpty() || name == "."; });
    return names;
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

// The full path of an open folder as the system names it; empty when it cannot tell.
QString folderPath(int folder)
{
    const QString name = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(folder));
    return name.startsWith(u'/') ? name : QString();
}

// One walk down a path: the folder reached so far and the names still to go.
class Walk {
public:
    Walk(const QString& path, Access access, const FileContents& contents)
        : m_path(path), m_writing(access == Access::Appending), m_contents(contents)
    {
        const QByteArray encoded = QFile::encodeName(path);
        m_names = namesOf(encoded);
        const bool absolute = encoded.startsWith('/');
        if (absolute)
            m_shownFolder = QStringLiteral("/");
        if (enterFileFolderWithoutLinks(absolute))
            return;
        if (absolute)
            m_folder = openRoot();
        else
            m_folder = folderAt(Descriptor(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)));
    }

    bool open(int flags, GuardedFile& opened);

private:
    // Where `name` stands, for the messages: as the path gives it until a link has been
    // followed, then by the real path of the folder it stands in.
    QString shownName(const QByteArray& name) const
    {
        QString folder = m_shownFolder;
        if (m_followedLink) {
            const QString real = folderPath(m_folder.get());
            if (!real.isEmpty())
                folder = real;
        }
        QString decoded = QFile::decodeName(name);
        if (folder.isEmpty())
            return decoded;
        return folder.endsWith(u'/') ? folder + decoded : folder + u'/' + decoded;
    }

    bool enterFileFolderWithoutLinks(bool absolute);
    bool enterFolder(const QByteArray& name, bool shared);
    bool followLink(const Descriptor& link, const QByteArray& name, const QString& where,
                    bool shared, bool last);
    void checkFile(int file, const QByteArray& name) const;

    QString m_path;
    bool m_writing;
    const FileContents& m_contents;
    QByteArrayList m_names;
    Descriptor m_folder;
    QString m_shownFolder;
    bool m_followedLink = false;
    int m_links = 0;
};

bool Walk::open(int flags, GuardedFile& opened)
{
    if (m_folder.get() < 0)
        return false;
    if (m_names.isEmpty())
        m_names.append(".");
    for (;;) {
        struct stat status {};
        if (::fstat(m_folder.get(), &status) < 0)
            return false;
        const bool shared = othersCanWrite(status);
        const QByteArray name = m_names.takeFirst();
        if (!m_names.isEmpty()) {
            if (!enterFolder(name, shared))
                return false;
            continue;
        }

        Descriptor file(retryOnInterrupt([&] {
            return ::openat(m_folder.get(), name.constData(),
                            flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        }));
        if (file.get() >= 0) {
            if (shared)
                checkFile(file.get(), name);
            opened.file = std::move(file);
            opened.folder = std::move(m_folder);
            return true;
        }
        // Another user's file that this user may not open is theirs all the same: say so, rather
        // than only that permission was denied.
        const int error = errno;
        if (error == EACCES &&
            ::fstatat(m_folder.get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            status.st_uid != ::geteuid() && !S_ISLNK(status.st_mode)) {
            const QString where = shownName(name);
            if (S_ISREG(status.st_mode) && shared)
                raiseFileOfAnotherUser(m_path, where, m_writing, m_contents);
            if (!S_ISREG(status.st_mode))
                raiseNotAFileOfAnotherUser(m_path, where, status.st_mode, m_writing, m_contents);
        }
        // O_NOFOLLOW meeting a link fails with ELOOP; with O_EXCL, any name fails with EEXIST.
        errno = error;
        if (error != ELOOP)
            return false;
        const Descriptor link(
            ::openat(m_folder.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (link.get() < 0)
            return false;
        if (!followLink(link, name, shownName(name), shared, true))
            return false;
        // Only the path itself is ever made, never the end of a link.
        flags &= ~(O_CREAT | O_EXCL);
    }
}

// Opens the folder of the path's last name in one call, when no link stands on the way to it
// and it may be listed; leaves the walk at its start otherwise.
bool Walk::enterFileFolderWithoutLinks(bool absolute)
{
    if (m_names.size() < 2)
        return false;
    QByteArray folder = absolute ? QByteArray("/") : QByteArray("./");
    folder += m_names.sliced(0, m_names.size() - 1).join('/');
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS;
    const auto opened = retryOnInterrupt(
        [&] { return ::syscall(SYS_openat2, AT_FDCWD, folder.constData(), &how, sizeof how); });
    if (opened < 0)
        return false;
    m_folder = Descriptor(int(opened));
    while (m_names.size() > 1)
        m_shownFolder = shownName(m_names.takeFirst());
    return true;
}

// Steps into the folder `name`, or along the link `name` towards one.
bool Walk::enterFolder(const QByteArray& name, bool shared)
{
    Descriptor step(retryOnInterrupt([&] {
        return ::openat(m_folder.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    }));
    struct stat status {};
    if (step.get() < 0 || ::fstat(step.get(), &status) < 0)
        return false;
    if (S_ISLNK(status.st_mode))
        return followLink(step, name, shownName(name), shared, false);
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    if (!m_followedLink)
        m_shownFolder = shownName(name);
    m_folder = folderAt(std::move(step));
    return true;
}

// Follows the link `name`, open at `link` and shown as `where`, in the folder reached: its text
// is walked next, from the root or from that folder.
bool Walk::followLink(const Descriptor& link, const QByteArray& name, const QString& where,
                      bool shared, bool last)
{
    struct stat status {};
    if (::fstat(link.get(), &status) < 0)
        return false;
    if (++m_links > maximumLinks) {
        errno = ELOOP;
        return false;
    }
    if (!S_ISLNK(status.st_mode)) {
        // Replaced by something else meanwhile: looked at again.
        m_names.prepend(name);
        return true;
    }
    if (shared && status.st_uid != ::geteuid())
        raiseLinkOfAnotherUser(m_path, where, m_writing, m_contents);
    const QByteArray target = linkTarget(link.get());
    if (target.isEmpty())
        return false;
    QByteArrayList names = namesOf(target);
    if (last && names.isEmpty())
        names.append(".");
    m_names = names + m_names;
    if (target.startsWith('/')) {
        m_folder = openRoot();
        if (m_folder.get() < 0)
            return false;
    }
    m_followedLink = true;
    return true;
}

// In a folder others can write: the file must be this user's, have no other name, and, for
// appending, be closed to other readers.
void Walk::checkFile(int file, const QByteArray& name) const
{
    struct stat status {};
    if (::fstat(file, &status) < 0 || !S_ISREG(status.st_mode))
        return;
    if (status.st_uid != ::geteuid())
        raiseFileOfAnotherUser(m_path, shownName(name), m_writing, m_contents);
    if (status.st_nlink > 1)
        raiseFileWithSeveralNames(m_path, shownName(name), status.st_nlink, m_writing, m_contents);
    if (m_writing && (status.st_mode & (S_IRGRP | S_IROTH)))
        raiseFileOthersCanRead(m_path, shownName(name), status.st_mode, status.st_gid, m_contents);
}

} // namespace

bool openGuarded(const QString& path, int flags, Access access, const FileContents& contents,
                 GuardedFile& opened)
{
    return Walk(path, access, contents).open(flags, opened);
}

} // namespace runtime
