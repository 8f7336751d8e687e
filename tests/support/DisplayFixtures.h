#pragma once

// Displays for the display check: a private X server (Xvfb, started for the test and stopped by
// its pid), a socket that answers as a Wayland compositor's does, and the name of an X display
// no server holds.

#include <QByteArray>
#include <QProcess>
#include <QString>

// Xvfb on a display it picks itself. `display()` is empty, and `failure()` says why, when it did
// not start. Like a bare X session, it starts over whenever its last client leaves, dropping a
// connection that comes at that moment; `Reset::never` keeps it as it is (-noreset).
class PrivateXServer {
public:
    enum class Reset { whenLastClientLeaves, never };
    explicit PrivateXServer(Reset reset = Reset::whenLastClientLeaves);
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    QByteArray display() const { return m_display; }
    QString failure() const { return m_failure; }

private:
    QProcess m_server;
    QByteArray m_display;
    QString m_failure;
};

// A Unix socket at `path` that accepts connections, as a compositor's socket does; removed with
// the object.
class ListeningSocket {
public:
    explicit ListeningSocket(const QByteArray& path);
    ~ListeningSocket();
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    bool listening() const { return m_fd >= 0; }

private:
    QByteArray m_path;
    int m_fd = -1;
};

// ":N" for a display number with neither a socket nor a lock file of an X server.
QByteArray unusedXDisplay();
