/*
 * Starts a private Xvfb with -displayfd 1, reads the display number from the first line it prints
 * and records a failure text instead when it cannot start or names no display; the destructor
 * stops it. `unusedXDisplay` finds a free display number by checking for X socket and lock files.
 */
#include "DisplayFixtures.h"

#include <QFileInfo>

PrivateXServer::PrivateXServer()
{
    // -displayfd 1: Xvfb writes the number of the display it took on its standard output.
    const QStringList arguments{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                QStringLiteral("-nolisten"),  QStringLiteral("tcp"),
                                QStringLiteral("-screen"),    QStringLiteral("0"),
                                QStringLiteral("640x480x24")};
    m_server.start(QStringLiteral("Xvfb"), arguments);
    if (!m_server.waitForStarted(10000)) {
        m_failure = QStringLiteral("Xvfb did not start (%1); it is in the Debian package xvfb")
                        .arg(m_server.errorString());
        return;
    }
    // Waits until a full line is ready; each wait may last up to 30 seconds, and the loop ends
    // early when a wait times out or fails.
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
        // An Xvfb that ignores the terminate request for 10 seconds is killed, then waited for.
        if (!m_server.waitForFinished(10000))
            m_server.kill();
        m_server.waitForFinished(10000);
    }
}

QByteArray unusedXDisplay()
{
    // Counts up from 118 with no upper bound: for example, when neither /tmp/.X11-unix/X118 nor
    // /tmp/.X118-lock exists, the result is ":118".
    for (int number = 118;; ++number) {
        const QString n = QString::number(number);
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + n) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return ':' + n.toLatin1();
    }
}
