#include "FileAppend.h"

#include "runtime/files/Descriptor.h"
#include "runtime/files/FileFailure.h"
#include "runtime/files/RegularFileLock.h"
#include "runtime/files/RetryOnInterrupt.h"
#include "runtime/files/SystemCalls.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>

namespace runtime {

namespace {

// Opens for reading too, to look at the last byte; a file the user may write but not read is
// opened write-only. O_NONBLOCK keeps a pipe from holding the open until a reader comes.
int openForAppend(const QByteArray& nativePath, bool* created, bool* readable)
{
    const int common = O_APPEND | O_CLOEXEC | O_NONBLOCK;
    const auto openAs = [&](int flags) {
        return retryOnInterrupt([&] { return ::open(nativePath, flags | common, 0600); });
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The records may be personal data: a new file is readable by its owner only.
        int fd = openAs(O_RDWR | O_CREAT | O_EXCL);
        *created = *readable = fd >= 0;
        if (fd >= 0 || errno != EEXIST)
            return fd;
        fd = openAs(O_RDWR);
        *readable = fd >= 0;
        if (fd < 0 && errno == EACCES)
            fd = openAs(O_WRONLY);
        // ENOENT after EEXIST: removed in between, or a link to nothing (reported as such).
        if (fd >= 0 || errno != ENOENT || QFileInfo(QFile::decodeName(nativePath)).isSymLink())
            return fd;
    }
    return -1;
}

// Writes every byte or reports the errno of the write that stopped short.
int writeAll(int fd, QByteArrayView bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            systemCalls().write(fd, bytes.data() + written, size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        written += n;
    }
    return 0;
}

// What must come before new bytes so that they start a line: nothing when the file is empty
// or ends in LF, LF after a lone CR (half a line end), else CR LF.
QByteArrayView lineEndNeeded(int fd, off_t size)
{
    char last = '\n';
    if (size > 0 && retryOnInterrupt([&] { return ::pread(fd, &last, 1, size - 1); }) != 1)
        last = '\n';
    if (last == '\n')
        return {};
    return last == '\r' ? QByteArrayView("\n") : QByteArrayView("\r\n");
}

void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        systemCalls().fsync(fd);
        ::close(fd);
    }
}

} // namespace

void appendToFile(const QString& path, QByteArrayView bytes, std::chrono::milliseconds lockWait)
{
    const QByteArray nativePath = QFile::encodeName(path);
    bool created = false;
    bool readable = false;
    const Descriptor file(openForAppend(nativePath, &created, &readable));
    if (file.get() < 0)
        raiseWriteError(path, errno);

    // From here the lock is ours until the file is closed: every other writer waits.
    const off_t sizeBefore = lockRegularFile(file.get(), path, Access::Appending, lockWait);

    QByteArray record;
    if (readable)
        record = lineEndNeeded(file.get(), sizeBefore).toByteArray();
    record += bytes;
    int failure = writeAll(file.get(), record);
    if (failure == 0 && systemCalls().fsync(file.get()) < 0)
        failure = errno;
    if (failure != 0) {
        // Take back whatever part of the record reached the file.
        if (systemCalls().ftruncate(file.get(), sizeBefore) < 0)
            raiseWriteErrorWithRemnant(path, failure, errno);
        systemCalls().fsync(file.get());
        raiseWriteError(path, failure);
    }
    if (created)
        syncFolderOf(path);
}

} // namespace runtime
