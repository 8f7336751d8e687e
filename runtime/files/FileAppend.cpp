#include "FileAppend.h"

#include "runtime/files/Descriptor.h"
#include "runtime/files/FileFailure.h"
#include "runtime/files/GuardedOpen.h"
#include "runtime/files/RegularFileLock.h"
#include "runtime/files/RetryOnInterrupt.h"
#include "runtime/files/SystemCalls.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace runtime {

namespace {

struct AppendTarget {
    GuardedFile opened;
    bool readable = false;
};

// Opens for reading too, to look at the last byte; a file the user may write but not read is
// opened write-only. O_NONBLOCK keeps a pipe from holding the open until a reader comes.
bool openForAppend(const QString& path, const FileContents& contents, AppendTarget& target)
{
    const auto openAs = [&](int flags) {
        return openGuarded(path, flags | O_APPEND, Access::Appending, contents, target.opened);
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Every record but the first finds the file there.
        target.readable = openAs(O_RDWR);
        if (target.readable || (errno == EACCES && openAs(O_WRONLY)))
            return true;
        // A link to nothing is reported as such, not replaced by a new file.
        const int error = errno;
        if (error != ENOENT || QFileInfo(path).isSymLink()) {
            errno = error;
            return false;
        }
        // The records may be personal data: a new file is readable by its owner only.
        target.readable = openAs(O_RDWR | O_CREAT | O_EXCL);
        if (target.readable || errno != EEXIST)
            return target.readable;
        // EEXIST: another program made it in between; it is opened as it is.
    }
    return false;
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
// or ends in LF, LF after a lone CR (half a line end), else CR LF. When the last byte cannot be
// read, nothing is written: the record could be joined to an unfinished line.
QByteArrayView lineEndNeeded(const AppendTarget& target, off_t size, const QString& path,
                             const FileContents& contents)
{
    if (size == 0)
        return {};
    if (!target.readable)
        raiseUnknownLineEnd(path, contents);
    char last = '\n';
    const int file = target.opened.file.get();
    if (retryOnInterrupt([&] { return ::pread(file, &last, 1, size - 1); }) < 0)
        raiseWriteError(path, errno, contents);
    if (last == '\n')
        return {};
    return last == '\r' ? QByteArrayView("\n") : QByteArrayView("\r\n");
}

// Makes the file's name in its folder last through a power cut. A folder opened only as a place
// (one the user may pass through but not list) cannot be synced itself, nor can a folder on a
// file system that does not sync folders; then its whole file system is synced instead.
int syncFolder(const GuardedFile& opened)
{
    if (systemCalls().fsync(opened.folder.get()) == 0)
        return 0;
    const int error = errno;
    const bool folderCannotBeSynced =
        error == EBADF || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
    if (!folderCannotBeSynced)
        return error;
    return ::syncfs(opened.file.get()) == 0 ? 0 : errno;
}

} // namespace

void appendToFile(const QString& path, QByteArrayView bytes, const FileContents& contents,
                  std::chrono::milliseconds lockWait)
{
    AppendTarget target;
    if (!openForAppend(path, contents, target))
        raiseWriteError(path, errno, contents);
    const int file = target.opened.file.get();

    // From here the lock is ours until the file is closed: every other writer waits.
    useOnlyRegularFile(file, path, Access::Appending, contents);
    const off_t sizeBefore = lockAndMeasure(file, path, Access::Appending, contents, lockWait);

    // A record is never acknowledged in a file whose name the disk may not keep. A file stays
    // empty until a writer has synced its folder: the one that made it, or one that took the
    // lock first while the maker may yet die before its own sync. So whoever finds it empty syncs.
    if (sizeBefore == 0) {
        if (const int failure = syncFolder(target.opened))
            raiseWriteError(path, failure, contents);
    }

    // One write, so that the line end and the record stand or fall together.
    const QByteArrayView lineEnd = lineEndNeeded(target, sizeBefore, path, contents);
    int failure = lineEnd.isEmpty() ? writeAll(file, bytes)
                                    : writeAll(file, lineEnd.toByteArray().append(bytes));
    if (failure == 0 && systemCalls().fsync(file) < 0)
        failure = errno;
    if (failure != 0) {
        // Take back whatever part of the record reached the file.
        if (systemCalls().ftruncate(file, sizeBefore) < 0)
            raiseWriteErrorWithRemnant(path, failure, errno, contents);
        systemCalls().fsync(file);
        raiseWriteError(path, failure, contents);
    }
}

} // namespace runtime
