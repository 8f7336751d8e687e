#include "DrivePath.h"

#include "runtime/Program.h"
#include "runtime/RuntimeError.h"

#include <QDir>
#include <QStandardPaths>
#include <sys/stat.h>

namespace runtime {

namespace {

QString defaultDriveAFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           u'/' + QString::fromLatin1(program::driveAInUserData);
    if (!QDir().mkpath(folder)) {
        throw RuntimeError(QStringLiteral("Cannot create the folder for drive A: %1.")
                               .arg(QDir::toNativeSeparators(folder)));
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

} // namespace

QString driveAFolder()
{
    const QString fromEnvironment = qEnvironmentVariable(program::driveAVariable);
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    return defaultDriveAFolder();
}

QString resolveDrivePath(const QString& programPath)
{
#ifdef Q_OS_WIN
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
    return driveAFolder() + u'/' + rest;
#endif
}

} // namespace runtime
