/*
 * Appends a record to a file and reads a whole file, each under an flock lock: exclusive while
 * appending, shared while reading, so a reader that also locks never sees an append half-done. An
 * append opens or makes the file, takes the lock, notes the size, writes every byte and syncs; on
 * any failure it cuts the file back to that size and raises. Failures become RuntimeError messages
 * naming the path, with a missing file or folder worded apart from other errno values. Each
 * descriptor is closed by a scope guard, even when an error is thrown.
 */
#include "SequentialFile.h"

#include "runtime/RuntimeError.h"
#include "runtime/files/SystemReason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

// Owns one descriptor; a negative value, as a failed open returns, is held but never closed.
// Copying is forbidden so that no descriptor is closed twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Repeats the call while it fails with EINTR; the int result suits open and flock.
int retryOnInterrupt(auto call)
{
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

[[noreturn]] void raiseWriteError(const QString& path, int errorNumber)
{
    if (errorNumber == ENOENT) {
        const QString folder = QFileInfo(path).absolutePath();
        throw RuntimeError(QStringLiteral("Cannot write to %1: the folder %2 does not exist.")
                               .arg(shown(path), shown(folder)));
    }
    throw RuntimeError(
        QStringLiteral("Cannot write to %1: %2.").arg(shown(path), systemReason(errorNumber)));
}

[[noreturn]] void raiseReadError(const QString& path, int errorNumber)
{
    // For a missing name the wording depends on the folder above: for /a/b/c.txt with /a/b a
    // folder it reads "the file does not exist", otherwise the folder is named.
    if (errorNumber == ENOENT) {
        const QString folder = QFileInfo(path).absolutePath();
        const QString reason =
            QFileInfo(folder).isDir()
                ? QStringLiteral("the file does not exist")
                : QStringLiteral("the folder %1 does not exist").arg(shown(folder));
        throw RuntimeError(QStringLiteral("Cannot read %1: %2.").arg(shown(path), reason));
    }
    throw RuntimeError(
        QStringLiteral("Cannot read %1: %2.").arg(shown(path), systemReason(errorNumber)));
}

int openForAppend(const QByteArray& nativePath, bool* created)
{
    // Grades are personal data: a new file is readable by its owner only.
    int fd = retryOnInterrupt([&] {
        // O_EXCL tells whether this call made the file; on EEXIST the existing file is opened
        // without O_CREAT, keeping its own mode.
        return ::open(nativePath, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    });
    *created = fd >= 0;
    if (fd < 0 && errno == EEXIST)
        fd = retryOnInterrupt([&] { return ::open(nativePath, O_WRONLY | O_APPEND | O_CLOEXEC); });
    return fd;
}

// Writes every byte or reports the errno of the write that stopped short.
int writeAll(int fd, QByteArrayView bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, size_t(bytes.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write of zero bytes with bytes still to go counts as a full disk, so the loop cannot
        // spin.
        if (n == 0)
            return ENOSPC;
        written += n;
    }
    return 0;
}

void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // A new name lasts a crash only once its folder is synced; an open or sync failure here is
    // passed over.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void appendToFile(const QString& path, QByteArrayView bytes)
{
    const QByteArray nativePath = QFile::encodeName(path);
    bool created = false;
    const Descriptor file(openForAppend(nativePath, &created));
    if (file.get() < 0)
        raiseWriteError(path, errno);

    if (retryOnInterrupt([&] { return ::flock(file.get(), LOCK_EX); }) < 0)
        raiseWriteError(path, errno);

    // The size taken under the lock is what a failed append cuts the file back to.
    struct stat before {};
    if (::fstat(file.get(), &before) < 0)
        raiseWriteError(path, errno);

    int failure = writeAll(file.get(), bytes);
    if (failure == 0 && ::fsync(file.get()) < 0)
        failure = errno;
    if (failure != 0) {
        // Take back whatever part of the record reached the file; the lock is still ours.
        (void)::ftruncate(file.get(), before.st_size);
        (void)::fsync(file.get());
        raiseWriteError(path, failure);
    }
    if (created)
        syncFolderOf(path);
}

QByteArray readWholeFile(const QString& path)
{
    const QByteArray nativePath = QFile::encodeName(path);
    const Descriptor file(
        retryOnInterrupt([&] { return ::open(nativePath.constData(), O_RDONLY | O_CLOEXEC); }));
    if (file.get() < 0)
        raiseReadError(path, errno);
    if (retryOnInterrupt([&] { return ::flock(file.get(), LOCK_SH); }) < 0)
        raiseReadError(path, errno);

    struct stat info {};
    if (::fstat(file.get(), &info) < 0)
        raiseReadError(path, errno);
    if (S_ISDIR(info.st_mode))
        raiseReadError(path, EISDIR);

    QByteArray contents;
    // The size only sizes the buffer; reading goes on until read returns 0.
    contents.reserve(qsizetype(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            raiseReadError(path, errno);
        }
        if (n == 0)
            break;
        contents.append(buffer, n);
    }
    return contents;
}

} // namespace runtime
