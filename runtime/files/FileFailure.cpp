#include "FileFailure.h"

#include "runtime/RuntimeError.h"
#include "runtime/files/SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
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
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("the folder %1 does not exist").arg(shown(folder));
    return QStringLiteral("the file does not exist");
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
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a pipe, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    return {};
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

void raiseFileOfAnotherUser(const QString& path, const QString& where, bool writing)
{
    throw RuntimeError(QStringLiteral("%1: %2 belongs to another user, who could read every grade.")
                           .arg(action(path, writing), subject(path, where)));
}

void raiseUnknownLineEnd(const QString& path)
{
    throw RuntimeError(
        QStringLiteral("%1: the file may be written but not read, so there is no telling whether "
                       "its last line is finished, and a new record could be joined to it.")
            .arg(action(path, true)));
}

} // namespace runtime
