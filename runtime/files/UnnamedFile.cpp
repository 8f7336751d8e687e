#include "UnnamedFile.h"

#include "runtime/RuntimeError.h"
#include "runtime/files/RetryOnInterrupt.h"
#include "runtime/files/SystemReason.h"

#include <QDir>
#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace runtime {

namespace {

int openUnnamed(const QByteArray& folder)
{
    const int file = retryOnInterrupt(
        [&] { return ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600); });
    // Not every file system has unnamed files: then a private name, removed at once.
    if (file >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return file;
    QByteArray name = folder + "/.unnamed-XXXXXX";
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(name.constData());
    return named;
}

// The temporary folder Qt names, or, when Qt names none (its canonical path of a folder that
// is not there is empty), the folder TMPDIR names, which is the one that was tried.
QString temporaryFolder()
{
    const QString folder = QDir::tempPath();
    return folder.isEmpty() ? qEnvironmentVariable("TMPDIR") : folder;
}

[[noreturn]] void raiseNoTemporaryFile(const QString& purpose, const QString& folder,
                                       const QString& reason)
{
    const bool fromVariable = qEnvironmentVariableIsSet("TMPDIR");
    throw RuntimeError(
        QStringLiteral("%1: no temporary file can be made in %2%3: %4. %5")
            .arg(purpose, folder,
                 fromVariable ? QStringLiteral(", the temporary folder that TMPDIR names")
                              : QString(),
                 reason,
                 fromVariable ? QStringLiteral("Set TMPDIR to a folder you can write, or unset it "
                                               "to use /tmp, and try again.")
                              : QStringLiteral("Make sure you can write to it, and try again.")));
}

} // namespace

UnnamedFile::UnnamedFile(const QString& purpose)
{
    const QString folder = temporaryFolder();
    const int file = openUnnamed(QFile::encodeName(folder));
    if (file < 0)
        raiseNoTemporaryFile(purpose, folder, systemReason(errno));
    if (!m_file.open(file, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(file);
        raiseNoTemporaryFile(purpose, folder, m_file.errorString());
    }
}

QString UnnamedFile::path() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(m_file.handle());
}

} // namespace runtime
