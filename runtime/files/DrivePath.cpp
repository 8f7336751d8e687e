#include "DrivePath.h"

#include "runtime/RuntimeError.h"
#include "runtime/files/FolderCreation.h"
#include "runtime/files/SystemReason.h"

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>

namespace runtime {

namespace {

QString defaultDriveAFolder(const DriveALocation& driveA)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           u'/' + QString::fromLatin1(driveA.userDataFolder);
    if (makeFoldersDurably(folder) != 0) {
        throw RuntimeError(QStringLiteral("Cannot create the folder for drive A: %1.")
                               .arg(QDir::toNativeSeparators(folder)));
    }
    if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0) {
        throw RuntimeError(
            QStringLiteral("Cannot make the folder for drive A: %1 private to its owner: %2.")
                .arg(QDir::toNativeSeparators(folder), systemReason(errno)));
    }
    return folder;
}

} // namespace

QString driveAFolder(const DriveALocation& driveA)
{
    const QString fromEnvironment = qEnvironmentVariable(driveA.variable);
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    return defaultDriveAFolder(driveA);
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
