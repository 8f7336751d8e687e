/*
 * Builds the RuntimeError thrown for each way a data file can fail to be opened, read or written.
 * Each error has three parts: a headline with the action, path and reason, a line saying what was
 * not done, and advice. Every raise function throws and never returns. raiseReadError and
 * raiseWriteError go through failure, which first looks at the file system to explain ENOENT,
 * ENXIO and EISDIR in plain words, and otherwise falls back to systemReason and adviceFor. The
 * words for what the file holds, and the folder variable named in the advice, come from the
 * caller's FileContents.
 */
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

// The headline's start, e.g. "Cannot write to /data/log.txt"; each caller joins the reason after a
// colon.
QString action(const QString& path, bool writing)
{
    return (writing ? QStringLiteral("Cannot write to %1") : QStringLiteral("Cannot read %1"))
        .arg(shown(path));
}

// What is at `path` itself, without following a last link; 0 when nothing is there.
mode_t typeAt(const QString& path)
{
    struct stat info {};
    // lstat, not stat, so a link to nothing is seen as a link rather than as nothing; on failure 0
    // is returned, which no S_IS test below accepts.
    if (::lstat(QFile::encodeName(path).constData(), &info) < 0)
        return 0;
    return info.st_mode;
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
    // A regular file, a link as lstat reports it, and 0 for nothing there all give empty, which
    // callers read as "no kind to name".
    return {};
}

// Why a path is missing, and what to do about it.
struct Missing {
    QString reason;
    QString advice;
};

QString nothingDone(bool writing)
{
    return writing ? QStringLiteral("Nothing was written.") : QStringLiteral("Nothing was read.");
}

// The path as a shell takes it: in single quotes when it holds anything but plain characters.
QString forShell(const QString& path)
{
    for (const QChar c : path) {
        // Only letters, digits and /._-+,: and @ pass unquoted; one other character is enough to
        // quote the whole path.
        if (!(c.isLetterOrNumber() || QStringView(u"/._-+,:@").contains(c))) {
            QString quoted = path;
            // A single quote cannot appear inside single quotes, so it closes the quote, adds an
            // escaped quote and reopens: it's becomes 'it'\''s'.
            quoted.replace(u'\'', QStringLiteral("'\\''"));
            return u'\'' + quoted + u'\'';
        }
    }
    return path;
}

// "set VARIABLE to <folder>", the way to choose another folder for the file.
QString setFolder(const FileContents& contents, const QString& folder)
{
    // With folderVariable X and folder "another folder" this gives "set X to another folder",
    // which callers place after "or".
    return QStringLiteral("set %1 to %2").arg(QString::fromUtf8(contents.folderVariable), folder);
}

// The reason behind "does not exist": the path is a link to nothing, its folder is missing, or
// the file itself is missing.
Missing missing(const QString& path, bool writing, const FileContents& contents)
{
    // A link whose target is missing makes open fail with ENOENT even though the link itself is
    // there, so it is checked first.
    if (S_ISLNK(typeAt(path))) {
        return {QStringLiteral("it is a link to %1, which does not exist")
                    .arg(shown(QFileInfo(path).symLinkTarget())),
                QStringLiteral("Make the link point to the %1 file, or remove it (rm %2)%3, and "
                               "try again.")
                    .arg(QString::fromUtf8(contents.items), forShell(shown(path)),
                         writing ? QStringLiteral(" to start a new one") : QString())};
    }
    // The folder as the system reads it: ".." is the folder above wherever the path has led.
    const qsizetype slash = path.lastIndexOf(u'/');
    // The last slash splits off the file name: "data/log.txt" gives "data", "/log.txt" (slash at
    // 0) gives "/", and "log.txt" (no slash, -1) gives ".".
    const QString folder =
        slash > 0 ? path.left(slash) : QString::fromLatin1(slash == 0 ? "/" : ".");
    struct stat info {};
    // stat follows links, so a folder reached through a link counts as there; something that is
    // not a folder at that place counts as a missing folder.
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return {QStringLiteral("the folder %1 does not exist").arg(shown(folder)),
                QStringLiteral("Insert the disk or create the folder, or %1, and try again.")
                    .arg(setFolder(contents, QStringLiteral("a folder that exists")))};
    }
    // The folder is there and the path is not a link, so only the file itself is missing.
    return {QStringLiteral("the file does not exist"),
            QStringLiteral("The %1 file is made when the first %2 is saved.")
                .arg(QString::fromUtf8(contents.items), QString::fromUtf8(contents.item))};
}

// What to do when the system refused with `errorNumber`.
QString adviceFor(const QString& path, int errorNumber, bool writing, const FileContents& contents)
{
    const QString items = QString::fromUtf8(contents.items);
    switch (errorNumber) {
    // EWOULDBLOCK is what lockWithinLimit returns when another program still held a lock after the
    // limit.
    case EWOULDBLOCK:
        return QStringLiteral("Wait until the other program is done with it, or close that "
                              "program, and try again.");
    case EACCES:
    case EPERM:
        // Writing points to any writable folder; reading points to the folder that already holds
        // the file, since another folder would not have it.
        return writing ? QStringLiteral("Ask the owner of the file or its folder to let you write "
                                        "to it, or %1, and try again.")
                             .arg(setFolder(contents, QStringLiteral("a folder you can write")))
                       : QStringLiteral("Ask the owner of the file or its folder to let you read "
                                        "it, or %1, and try again.")
                             .arg(setFolder(
                                 contents,
                                 QStringLiteral("the folder that holds your %1 file").arg(items)));
    case EROFS:
        return QStringLiteral("Make the disk writable, or %1, and try again.")
            .arg(setFolder(contents, QStringLiteral("a folder on another disk")));
    case ENOSPC:
    // A full quota gets the same advice as a full disk.
    case EDQUOT:
        return QStringLiteral("Free some space on the disk, or %1, and try again.")
            .arg(setFolder(contents, QStringLiteral("a folder on another disk")));
    case EFBIG:
        // EFBIG means the file has reached the largest size allowed, for instance the ulimit -f
        // limit, which FileSizeLimit turns into this error; moving the file aside lets a new one
        // start.
        return QStringLiteral("Move the %1 file to another folder to keep it and start a new one "
                              "(%2), and try again.")
            .arg(items, forShell(shown(path)));
    case EIO:
        return QStringLiteral("Make sure the disk is in place and works, and try again.");
    case ENOTDIR:
    // These three concern the shape of the path rather than the file, so the advice is to name the
    // folder again.
    case ENAMETOOLONG:
    case ELOOP:
        return QStringLiteral("Correct the path: %1, and try again.")
            .arg(setFolder(contents,
                           QStringLiteral("the folder that holds the %1 file").arg(items)));
    default:
        // Any other errno gets a generic retry, with another disk as the fallback.
        return QStringLiteral("Try again; if it fails again, %1.")
            .arg(setFolder(contents, QStringLiteral("a folder on another disk")));
    }
}

// What to do when `kind` ("a pipe") stands where the file should.
QString adviceForNotAFile(const QString& kind, const FileContents& contents)
{
    // "a folder" reads as "Remove the folder or give it another name"; a pipe, device or socket
    // reads as "Remove it or give it another name".
    return QStringLiteral("Remove %1 or give it another name, or %2, and try again.")
        .arg(kind == QStringLiteral("a folder") ? QStringLiteral("the folder")
                                                : QStringLiteral("it"),
             setFolder(contents, QStringLiteral("another folder")));
}

// "it" for the path itself, else the other path by name.
QString subject(const QString& path, const QString& where)
{
    // When the trouble is at the path itself the message says "it"; a folder on the way or a
    // link's end is named in full.
    return where == path ? QStringLiteral("it") : shown(where);
}

// Turns an errno from opening, reading or writing into a message, looking at the file system
// itself where the errno alone would mislead.
RuntimeError failure(const QString& path, int errorNumber, bool writing,
                     const FileContents& contents)
{
    QString reason;
    QString advice;
    if (errorNumber == ENOENT) {
        const Missing what = missing(path, writing, contents);
        reason = what.reason;
        advice = what.advice;
    } else if (errorNumber == ENXIO || errorNumber == EISDIR) {
        // Opening a pipe with no reader, a socket or a folder: say what is there.
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0 &&
            !kindOf(info.st_mode).isEmpty()) {
            reason = notAFileReason(info.st_mode);
            advice = adviceForNotAFile(kindOf(info.st_mode), contents);
        }
    }
    // Reached for every other errno, and for ENOENT only if missing had left the reason empty.
    if (reason.isEmpty()) {
        reason = systemReason(errorNumber);
        advice = adviceFor(path, errorNumber, writing, contents);
    }
    // E.g. "Cannot read /data/log.txt: the file does not exist." with "Nothing was read." and the
    // advice.
    return RuntimeError(QStringLiteral("%1: %2.").arg(action(path, writing), reason),
                        nothingDone(writing), advice);
}

// Starts in lower case because it always follows "or" in the advice.
QString keepElsewhere(const FileContents& contents)
{
    return QStringLiteral("keep the %1 file in a folder only you can write")
        .arg(QString::fromUtf8(contents.items));
}

} // namespace

QString notAFileReason(mode_t mode)
{
    const QString kind = kindOf(mode);
    // Empty for a regular file, so callers can test isEmpty to tell whether there is another kind
    // to name.
    return kind.isEmpty() ? QString() : QStringLiteral("it is %1, not a file").arg(kind);
}

void raiseWriteError(const QString& path, int errorNumber, const FileContents& contents)
{
    throw failure(path, errorNumber, true, contents);
}

void raiseReadError(const QString& path, int errorNumber, const FileContents& contents)
{
    throw failure(path, errorNumber, false, contents);
}

// Two errnos: the write's own, and that of cutting the part-written bytes back off the end. The
// leftover bytes stay in the file, so the advice is to remove them by hand.
void raiseWriteErrorWithRemnant(const QString& path, int errorNumber, int cutBackErrorNumber,
                                const FileContents& contents)
{
    const QString item = QString::fromUtf8(contents.item);
    throw RuntimeError(
        QStringLiteral("%1: %2. The part of the %3 already written could not be removed from the "
                       "end of the file: %4.")
            .arg(action(path, true), systemReason(errorNumber), item,
                 systemReason(cutBackErrorNumber)),
        QStringLiteral("The %1 was not saved.").arg(item),
        QStringLiteral("Once the disk works again, remove the unfinished last line from the file "
                       "(in a text editor), and try again."));
}

void raiseNotAFile(const QString& path, mode_t mode, bool writing, const FileContents& contents)
{
    throw RuntimeError(QStringLiteral("%1: %2.").arg(action(path, writing), notAFileReason(mode)),
                       nothingDone(writing), adviceForNotAFile(kindOf(mode), contents));
}

void raiseLinkOfAnotherUser(const QString& path, const QString& where, bool writing,
                            const FileContents& contents)
{
    // Used when, in a folder others can write, a link on the way belongs to another user.
    throw RuntimeError(
        QStringLiteral("%1: %2 is a link made by another user, who could point it "
                       "at any of your files.")
            .arg(action(path, writing), subject(path, where)),
        nothingDone(writing),
        QStringLiteral("Ask its owner to remove it, or %1.").arg(keepElsewhere(contents)));
}

void raiseFileOfAnotherUser(const QString& path, const QString& where, bool writing,
                            const FileContents& contents)
{
    const QString item = QString::fromUtf8(contents.item);
    const QString items = QString::fromUtf8(contents.items);
    const QString advice =
        QStringLiteral("Keep the %1 file in a folder only you can write.").arg(items);
    // Writing into another user's file lets them read what is saved; reading from it means its
    // contents could be theirs.
    if (writing) {
        throw RuntimeError(
            QStringLiteral("%1: %2 belongs to another user, who could read every %3.")
                .arg(action(path, true), subject(path, where), item),
            nothingDone(true), advice);
    }
    throw RuntimeError(QStringLiteral("%1: %2 belongs to another user, who could have written any "
                                      "%3 into it.")
                           .arg(action(path, false), subject(path, where), items),
                       nothingDone(false), advice);
}

void raiseNotAFileOfAnotherUser(const QString& path, const QString& where, mode_t mode,
                                bool writing, const FileContents& contents)
{
    // kindOf gives the article, e.g. "it is a pipe that belongs to another user".
    throw RuntimeError(
        QStringLiteral("%1: %2 is %3 that belongs to another user, not a file, so it cannot be "
                       "opened.")
            .arg(action(path, writing), subject(path, where), kindOf(mode)),
        nothingDone(writing),
        QStringLiteral("Ask its owner to remove it, or %1.").arg(keepElsewhere(contents)));
}

void raiseFileWithSeveralNames(const QString& path, const QString& where, nlink_t names,
                               bool writing, const FileContents& contents)
{
    const QString items = QString::fromUtf8(contents.items);
    const QString purpose = writing ? QStringLiteral("send the %1 into it").arg(items)
                                    : QStringLiteral("show it as the %1").arg(items);
    // The two-argument arg fills %1 and %2, and each later arg fills the lowest marker left, so
    // names goes to %3 and purpose to %4.
    throw RuntimeError(
        QStringLiteral("%1: %2 is one file with %3 names (a hard link), and another user who can "
                       "write to this folder could have given one of your other files this name "
                       "to %4.")
            .arg(action(path, writing), subject(path, where))
            .arg(qulonglong(names))
            .arg(purpose),
        nothingDone(writing),
        QStringLiteral("Remove this name (rm %1) if the file's other name is the one you use, or "
                       "%2.")
            .arg(forShell(shown(where)), keepElsewhere(contents)));
}

void raiseFileOthersCanRead(const QString& path, const QString& where, mode_t mode, gid_t group,
                            const FileContents& contents)
{
    QString readers = QStringLiteral("every user of this computer");
    // When others outside the group cannot read, only the group can, so its name is looked up,
    // with its number as the fallback when there is no entry.
    if (!(mode & S_IROTH)) {
        const struct group* entry = ::getgrgid(group);
        readers = entry ? QStringLiteral("every member of the group %1")
                              .arg(QString::fromLocal8Bit(entry->gr_name))
                        : QStringLiteral("every member of the group %1").arg(group);
    }
    throw RuntimeError(
        QStringLiteral("%1: %2 may be read by others (its mode is %3), so %4 could read the %5 in "
                       "it.")
            .arg(action(path, true), subject(path, where),
                 QStringLiteral("%1").arg(mode & 07777, 4, 8, QChar(u'0')), readers,
                 QString::fromUtf8(contents.items)),
        nothingDone(true),
        QStringLiteral("Make it private with: chmod go-rwx %1").arg(forShell(shown(where))));
}

void raiseUnknownLineEnd(const QString& path, const FileContents& contents)
{
    // An append must know whether the last line ends with a newline, and a file the user cannot
    // read cannot tell it.
    throw RuntimeError(
        QStringLiteral("%1: the file may be written but not read, so there is no telling whether "
                       "its last line is finished, and a new %2 could be joined to it.")
            .arg(action(path, true), QString::fromUtf8(contents.item)),
        nothingDone(true),
        QStringLiteral("Let yourself read it (chmod u+r %1), and try again.")
            .arg(forShell(shown(path))));
}

} // namespace runtime
