/*
 * Sets XDG_RUNTIME_DIR to tmp/runtime-USER when it is unset, creating the folder if needed and
 * taking it only if privateFolder finds a real folder this user owns with mode 0700.
 */
#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace startup {

namespace {

QByteArray userName()
{
    const passwd* entry = getpwuid(geteuid());
    // With no password entry, the numeric user id still keeps the name per-user.
    return entry ? QByteArray(entry->pw_name) : QByteArray::number(geteuid());
}

bool privateFolder(const QByteArray& path)
{
    struct stat status {};
    // lstat rejects a symbolic link instead of following it.
    return ::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == geteuid() && (status.st_mode & 07777) == 0700;
}

} // namespace

void provideRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray folder = QFile::encodeName(QDir::tempPath()) + "/runtime-" + userName();
    // Fails harmlessly when the folder exists; the check below decides.
    ::mkdir(folder.constData(), 0700);
    if (privateFolder(folder))
        qputenv("XDG_RUNTIME_DIR", folder);
}

} // namespace startup
