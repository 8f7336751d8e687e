#include "DisplayFixtures.h"

#include <QFileInfo>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

PrivateXServer::PrivateXServer(Reset reset)
{
    // -displayfd 1: Xvfb writes the number of the display it took on its standard output.
    QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"),
                          QStringLiteral("-nolisten"),  QStringLiteral("tcp"),
                          QStringLiteral("-screen"),    QStringLiteral("0"),
                          QStringLiteral("640x480x24")};
    if (reset == Reset::never)
        arguments << QStringLiteral("-noreset");
    m_server.start(QStringLiteral("Xvfb"), arguments);
    if (!m_server.waitForStarted(10000)) {
        m_failure = QStringLiteral("Xvfb did not start (%1); it is in the Debian package xvfb")
                        .arg(m_server.errorString());
        return;
    }
    while (!m_server.canReadLine() && m_server.waitForReadyRead(30000)) {
    }
    const QByteArray number = m_server.readLine().trimmed();
    if (number.isEmpty()) {
        m_failure = QStringLiteral("Xvfb named no display within 30 seconds: %1")
                        .arg(QString::fromLocal8Bit(m_server.readAllStandardError()));
        return;
    }
    m_display = ':' + number;
}

PrivateXServer::~PrivateXServer()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(10000))
            m_server.kill();
        m_server.waitForFinished(10000);
    }
}

ListeningSocket::ListeningSocket(const QByteArray& path) : m_path(path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd >= 0 &&
        (::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
         ::listen(m_fd, 8) != 0)) {
        ::close(m_fd);
        m_fd = -1;
    }
}

ListeningSocket::~ListeningSocket()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlink(m_path.constData());
    }
}

QByteArray unusedXDisplay()
{
    for (int number = 118;; ++number) {
        const QString n = QString::number(number);
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + n) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return ':' + n.toLatin1();
    }
}
