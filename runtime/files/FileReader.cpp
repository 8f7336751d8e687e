/*
 * Reads a data file in pieces, up to the size it had when it was opened and measured under a
 * shared lock. Errors are raised through FileFailure.
 */
#include "FileReader.h"

#include "runtime/files/FileFailure.h"
#include "runtime/files/GuardedOpen.h"
#include "runtime/files/RegularFileLock.h"
#include "runtime/files/RetryOnInterrupt.h"

#include <fcntl.h>

namespace runtime {

namespace {

Descriptor openForReading(const QString& path, const FileContents& contents)
{
    GuardedFile opened;
    // openGuarded leaves errno set when it returns false, and raiseReadError turns that errno into
    // the message.
    if (!openGuarded(path, O_RDONLY, Access::Reading, contents, opened))
        raiseReadError(path, errno, contents);
    return std::move(opened.file);
}

} // namespace

FileReader::FileReader(const QString& path, const FileContents& contents,
                       std::chrono::milliseconds lockWait)
    : m_path(path), m_contents(contents), m_file(openForReading(path, contents))
{
    // The file is checked to be regular before any lock is taken. The lock is then held only long
    // enough to measure the size, and let go.
    useOnlyRegularFile(m_file.get(), path, Access::Reading, contents);
    m_remaining = lockAndMeasure(m_file.get(), path, Access::Reading, contents, lockWait);
    unlockFile(m_file.get());
}

qsizetype FileReader::read(char* buffer, qsizetype capacity)
{
    // Never more than the bytes left of the measured size, so bytes appended after the open are
    // not read.
    const size_t wanted = size_t(qMin<off_t>(capacity, m_remaining));
    if (wanted == 0)
        return 0;
    const ssize_t n = retryOnInterrupt([&] { return ::read(m_file.get(), buffer, wanted); });
    if (n < 0)
        raiseReadError(m_path, errno, m_contents);
    // A file cut short by someone else ends where it now ends.
    m_remaining = n == 0 ? 0 : m_remaining - n;
    return n;
}

} // namespace runtime
