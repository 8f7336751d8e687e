/*
 * Lets a test act for a second user when it runs as root: `give` hands a path to user 65534, and
 * `runWithoutRootPowers` forks a child that becomes that user, runs the step and sends the step's
 * text back through a pipe. Without root, the step simply runs in this process and gives its
 * result directly.
 */
#include "AnotherUser.h"

#include <QFile>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace anotherUser {

bool isAvailable()
{
    return ::geteuid() == 0;
}

uid_t id()
{
    return 65534;
}

void give(const QString& path)
{
    // lchown changes the owner of a link itself and not of its target; when it fails, QVERIFY2
    // fails the current test with the system's reason.
    QVERIFY2(::lchown(QFile::encodeName(path).constData(), id(), id()) == 0,
             qPrintable(QStringLiteral("cannot give %1 to user %2: %3")
                            .arg(path)
                            .arg(id())
                            .arg(QString::fromLocal8Bit(std::strerror(errno)))));
}

QString runWithoutRootPowers(const std::function<QString()>& step)
{
    if (!isAvailable())
        return step();
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("(test) cannot make a pipe");
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return QStringLiteral("(test) cannot start a child process");
    }
    if (child == 0) {
        ::close(channel[0]);
        QByteArray said = "(test) cannot become user 65534";
        // The groups are dropped first and the user id last, because once the process is user
        // 65534 it may no longer change its groups or group id; if any of these calls fails, the
        // child sends the fixed message and does not run the step.
        if (::setgroups(0, nullptr) == 0 && ::setresgid(id(), id(), id()) == 0 &&
            ::setresuid(id(), id(), id()) == 0)
            said = step().toUtf8();
        // Exit status 1 when not all the text went into the pipe; the parent then reports the step
        // as not ending normally.
        const ssize_t written = ::write(channel[1], said.constData(), size_t(said.size()));
        ::_exit(written == said.size() ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray said;
    char piece[4096];
    ssize_t n = 0;
    // The read is retried on EINTR, and a return of 0 ends the loop once the child exits; qMax
    // stops a -1 from reaching append.
    while ((n = ::read(channel[0], piece, sizeof piece)) > 0 || (n < 0 && errno == EINTR))
        said.append(piece, qMax<ssize_t>(n, 0));
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that crashed or exited non-zero yields a test message in place of whatever text
    // arrived.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return QStringLiteral("(test) the step as user 65534 did not end normally");
    return QString::fromUtf8(said);
}

} // namespace anotherUser
