#include "FileReader.h"

#include "runtime/files/FileFailure.h"
#include "runtime/files/FileLock.h"

#include <QFile>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace runtime {

namespace {

int openForReading(const QString& path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    return retryOnInterrupt(
        [&] { return ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
}

} // namespace

FileReader::FileReader(const QString& path) : m_path(path), m_file(openForReading(path))
{
    if (m_file.get() < 0)
        raiseReadError(path, errno);
    requireRegularFile(m_file.get(), path, false);

    if (const int failure = lockWithinLimit(m_file.get(), LOCK_SH))
        raiseReadError(path, failure);
    struct stat info {};
    if (::fstat(m_file.get(), &info) < 0)
        raiseReadError(path, errno);
    m_remaining = info.st_size;
    ::flock(m_file.get(), LOCK_UN);
}

qsizetype FileReader::read(char* buffer, qsizetype capacity)
{
    const size_t wanted = size_t(qMin<off_t>(capacity, m_remaining));
    if (wanted == 0)
        return 0;
    const ssize_t n = retryOnInterrupt([&] { return ::read(m_file.get(), buffer, wanted); });
    if (n < 0)
        raiseReadError(m_path, errno);
    // A file cut short by someone else ends where it now ends.
    m_remaining = n == 0 ? 0 : m_remaining - n;
    return n;
}

} // namespace runtime
