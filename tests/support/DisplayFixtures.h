#pragma once

// Displays for the program's start: a private X server (Xvfb, started for the test and stopped
// by its pid), and the name of an X display no server holds.

#include <QByteArray>
#include <QProcess>
#include <QString>

// Xvfb on a display it picks itself. `display()` is empty, and `failure()` says why, when it did
// not start. Like a bare X session, it starts over whenever its last client leaves.
class PrivateXServer {
public:
    PrivateXServer();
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

// ":N" for a display number with neither a socket nor a lock file of an X server.
QByteArray unusedXDisplay();
