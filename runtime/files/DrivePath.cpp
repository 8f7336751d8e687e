#include "DrivePath.h"

#include "runtime/RuntimeError.h"
#include "runtime/files/FolderCreation.h"
#include "runtime/files/SystemReason.h"

#include <QDir>
#include <QStringList>

namespace runtime {

namespace {

// Neither reading nor writing gets as far as the file; the caller may say what that cost.
QString nothingDone()
{
    return QStringLiteral("Nothing was read or written.");
}

// The user's data folder by the XDG rule: XDG_DATA_HOME when it holds an absolute path (a
// relative one is ignored), else .local/share in the home folder. A home that is not set, not
// absolute or the filesystem root is no home: the folder would land wherever the program was
// started, or at the root, so that is refused rather than guessed.
QString userDataFolder(const DriveALocation& driveA)
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(dataHome))
        return QDir::cleanPath(dataHome);
    const QString home = QDir::cleanPath(qEnvironmentVariable("HOME"));
    if (!QDir::isAbsolutePath(home) || home == u'/') {
        throw RuntimeError(
            QStringLiteral("No folder for drive A: can be found, as there is no home folder "
                           "(HOME is %1).")
                .arg(qEnvironmentVariableIsSet("HOME")
                         ? QStringLiteral("\"%1\"").arg(qEnvironmentVariable("HOME"))
                         : QStringLiteral("not set")),
            nothingDone(),
            QStringLiteral("Set %1 to the folder that stands for drive A:, and try again.")
                .arg(QString::fromLatin1(driveA.variable)));
    }
    return home + QStringLiteral("/.local/share");
}

QString defaultDriveAFolder(const DriveALocation& driveA)
{
    QString folder = userDataFolder(driveA) + u'/' + QString::fromLatin1(driveA.userDataFolder);
    // Readable by its owner alone when made here; a folder already there keeps the mode its
    // owner gave it.
    if (const int failure = makeFoldersDurably(folder, 0700)) {
        throw RuntimeError(
            QStringLiteral("The folder %1, which stands for drive A:, cannot be created: %2.")
                .arg(QDir::toNativeSeparators(folder), systemReason(failure)),
            nothingDone(),
            QStringLiteral("Set %1 to a folder you can write, and try again.")
                .arg(QString::fromLatin1(driveA.variable)));
    }
    return folder;
}

// The path without doubled slashes, "." names or a slash at the end, which change nothing the
// system reads. ".." stays: only the system knows where it leads (after a link, to the folder
// above the link's end), and it must find every folder on the way.
QString withoutEmptyNames(const QString& path)
{
    QStringList names = path.split(u'/', Qt::SkipEmptyParts);
    names.removeAll(QStringLiteral("."));
    return u'/' + names.join(u'/');
}

} // namespace

QString driveAFolder(const DriveALocation& driveA)
{
    const QString fromEnvironment = qEnvironmentVariable(driveA.variable);
    if (fromEnvironment.isEmpty())
        return defaultDriveAFolder(driveA);
    // A relative folder would depend on where the program happens to be started. (A plain look
    // at the text: Qt would take a name starting with ':' for one of its resources.)
    if (!fromEnvironment.startsWith(u'/')) {
        throw RuntimeError(
            QStringLiteral("Cannot use \"%1\" for drive A:, as %2 must name its folder by "
                           "the full path, starting with /.")
                .arg(fromEnvironment, QString::fromLatin1(driveA.variable)),
            nothingDone(), QString());
    }
    return withoutEmptyNames(fromEnvironment);
}

QString resolveDrivePath(const QString& programPath, const DriveALocation& driveA)
{
#ifdef Q_OS_WIN
    Q_UNUSED(driveA);
    return programPath;
#else
    const bool hasDriveLetter = programPath.size() >= 2 && programPath[1] == u':';
    if (!hasDriveLetter)
        return programPath;
    if (programPath[0].toLower() != u'a') {
        throw RuntimeError(
            QStringLiteral("Cannot reach %1: only drive A: is available.").arg(programPath));
    }
    QString rest = programPath.mid(2);
    rest.replace(u'\\', u'/');
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    return driveAFolder(driveA) + u'/' + rest;
#endif
}

} // namespace runtime
