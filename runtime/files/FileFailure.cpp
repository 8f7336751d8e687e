#include "FileFailure.h"

#include "runtime/RuntimeError.h"
#include "runtime/files/SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <grp.h>
#include <sys/stat.h>

namespace runtime {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString action(const QString& path, bool writing)
{
    return (writing ? QStringLiteral("Cannot write to %1") : QStringLiteral("Cannot read %1"))
        .arg(shown(path));
}

// What is at `path` itself, without following a last link; 0 when nothing is there.
mode_t typeAt(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) < 0)
        return 0;
    return info.st_mode;
}

// The reason behind "does not exist": the path is a link to nothing, its folder is missing, or
// the file itself is missing.
QString missingReason(const QString& path)
{
    if (S_ISLNK(typeAt(path))) {
        return QStringLiteral("it is a link to %1, which does not exist")
            .arg(shown(QFileInfo(path).symLinkTarget()));
    }
    // The folder as the system reads it: ".." is the folder above wherever the path has led.
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder =
        slash > 0 ? path.left(slash) : QString::fromLatin1(slash == 0 ? "/" : ".");
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return QStringLiteral("the folder %1 does not exist").arg(shown(folder));
    return QStringLiteral("the file does not exist");
}

// What stands where a file should, with its article: "a pipe"; empty for a regular file.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return {};
}

QString nothingDone(bool writing)
{
    return writing ? QStringLiteral("nothing was written") : QStringLiteral("nothing was read");
}

// The path as a shell takes it: in single quotes when it holds anything but plain characters.
QString forShell(const QString& path)
{
    for (const QChar c : path) {
        if (!(c.isLetterOrNumber() || QStringView(u"/._-+,:@").contains(c))) {
            QString quoted = path;
            quoted.replace(u'\'', QStringLiteral("'\\''"));
            return u'\'' + quoted + u'\'';
        }
    }
    return path;
}

// "it" for the path itself, else the other path by name.
QString subject(const QString& path, const QString& where)
{
    return where == path ? QStringLiteral("it") : shown(where);
}

QString failureMessage(const QString& path, int errorNumber, bool writing)
{
    QString reason;
    if (errorNumber == ENOENT) {
        reason = missingReason(path);
    } else if (errorNumber == ENXIO || errorNumber == EISDIR) {
        // Opening a pipe with no reader, a socket or a folder: say what is there.
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0)
            reason = notAFileReason(info.st_mode);
    }
    if (reason.isEmpty())
        reason = systemReason(errorNumber);
    return QStringLiteral("%1: %2.").arg(action(path, writing), reason);
}

} // namespace

QString notAFileReason(mode_t mode)
{
    const QString kind = kindOf(mode);
    return kind.isEmpty() ? QString() : QStringLiteral("it is %1, not a file").arg(kind);
}

void raiseWriteError(const QString& path, int errorNumber)
{
    throw RuntimeError(failureMessage(path, errorNumber, true));
}

void raiseReadError(const QString& path, int errorNumber)
{
    throw RuntimeError(failureMessage(path, errorNumber, false));
}

void raiseWriteErrorWithRemnant(const QString& path, int errorNumber, int cutBackErrorNumber)
{
    throw RuntimeError(
        QStringLiteral("%1 The part of the record already written could not be removed from "
                       "the end of the file: %2.")
            .arg(failureMessage(path, errorNumber, true), systemReason(cutBackErrorNumber)));
}

void raiseNotAFile(const QString& path, mode_t mode, bool writing)
{
    throw RuntimeError(QStringLiteral("%1: %2.").arg(action(path, writing), notAFileReason(mode)));
}

void raiseLinkOfAnotherUser(const QString& path, const QString& where, bool writing)
{
    throw RuntimeError(QStringLiteral("%1: %2 is a link made by another user, who could point it "
                                      "at any of your files.")
                           .arg(action(path, writing), subject(path, where)));
}

void raiseFileOfAnotherUser(const QString& path, const QString& where, bool writing,
                            const FileContents& contents)
{
    const QString item = QString::fromUtf8(contents.item);
    const QString items = QString::fromUtf8(contents.items);
    if (writing) {
        throw RuntimeError(
            QStringLiteral("%1: %2 belongs to another user, who could read every %3.")
                .arg(action(path, true), subject(path, where), item));
    }
    throw RuntimeError(
        QStringLiteral("%1: %2 belongs to another user, who could have written any %3 into it; "
                       "nothing was read. Keep the %3 file in a folder only you can write.")
            .arg(action(path, false), subject(path, where), items));
}

void raiseNotAFileOfAnotherUser(const QString& path, const QString& where, mode_t mode,
                                bool writing, const FileContents& contents)
{
    throw RuntimeError(
        QStringLiteral("%1: %2 is %3 that belongs to another user, not a file, so it cannot be "
                       "opened; %4. Ask its owner to remove it, or keep the %5 file in a folder "
                       "only you can write.")
            .arg(action(path, writing), subject(path, where), kindOf(mode), nothingDone(writing),
                 QString::fromUtf8(contents.items)));
}

void raiseFileWithSeveralNames(const QString& path, const QString& where, nlink_t names,
                               bool writing, const FileContents& contents)
{
    const QString items = QString::fromUtf8(contents.items);
    const QString purpose = writing ? QStringLiteral("send the %1 into it").arg(items)
                                    : QStringLiteral("show it as the %1").arg(items);
    throw RuntimeError(
        QStringLiteral("%1: %2 is one file with %3 names (a hard link), and another user who can "
                       "write to this folder could have given one of your other files this name "
                       "to %4; %5. Remove this name (rm %6) if the file's other name is the one "
                       "you use, or keep the %7 file in a folder only you can write.")
            .arg(action(path, writing), subject(path, where))
            .arg(qulonglong(names))
            .arg(purpose, nothingDone(writing), forShell(shown(where)), items));
}

void raiseFileOthersCanRead(const QString& path, const QString& where, mode_t mode, gid_t group,
                            const FileContents& contents)
{
    QString readers = QStringLiteral("every user of this computer");
    if (!(mode & S_IROTH)) {
        const struct group* entry = ::getgrgid(group);
        readers = entry ? QStringLiteral("every member of the group %1")
                              .arg(QString::fromLocal8Bit(entry->gr_name))
                        : QStringLiteral("every member of the group %1").arg(group);
    }
    throw RuntimeError(
        QStringLiteral("%1: %2 may be read by others (its mode is %3), so %4 could read the %5 in "
                       "it; nothing was written. Make it private with: chmod go-rwx %6")
            .arg(action(path, true), subject(path, where),
                 QStringLiteral("%1").arg(mode & 07777, 4, 8, QChar(u'0')), readers,
                 QString::fromUtf8(contents.items), forShell(shown(where))));
}

void raiseUnknownLineEnd(const QString& path)
{
    throw RuntimeError(
        QStringLiteral("%1: the file may be written but not read, so there is no telling whether "
                       "its last line is finished, and a new record could be joined to it.")
            .arg(action(path, true)));
}

} // namespace runtime
