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

} // namespace

UnnamedFile::UnnamedFile(const QString& purpose)
{
    const QString folder = QDir::tempPath();
    const int file = openUnnamed(QFile::encodeName(folder));
    if (file < 0) {
        throw RuntimeError(QStringLiteral("%1: no temporary file can be made in %2: %3.")
                               .arg(purpose, folder, systemReason(errno)));
    }
    if (!m_file.open(file, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
        ::close(file);
        throw RuntimeError(QStringLiteral("%1: no temporary file can be made in %2: %3.")
                               .arg(purpose, folder, m_file.errorString()));
    }
}

QString UnnamedFile::path() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(m_file.handle());
}

} // namespace runtime
