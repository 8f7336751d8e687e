// The display check blames no display that Qt can reach: a real X server (a private Xvfb), a
// socket where a Wayland compositor answers, or a platform that needs no display. Refusals, as
// the terminal user sees them, are in CommandLineTest.

#include "startup/DisplayCheck.h"
#include "tests/support/DisplayFixtures.h"
#include "tests/support/ScopedEnvironment.h"

#include <QTemporaryDir>
#include <QTest>

// Each row of the table sets up one mix of platform choice, session type, X display and Wayland
// socket, then expects startup::missingDisplay() to return std::nullopt, meaning no display is
// blamed.
class DisplayCheckTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void reachableDisplayIsAccepted_data();
    void reachableDisplayIsAccepted();

private:
    // One private Xvfb is shared by every row: it is made once in initTestCase and outlives all
    // rows.
    std::unique_ptr<PrivateXServer> m_xServer;
};

void DisplayCheckTest::initTestCase()
{
    // Each row connects and leaves again: a server that started over each time would drop the
    // next row's connection now and then (CommandLineTest starts the program on one that does).
    m_xServer = std::make_unique<PrivateXServer>(PrivateXServer::Reset::never);
    // An empty display name means the server did not come up, and failure() gives the reason in
    // the test output.
    QVERIFY2(!m_xServer->display().isEmpty(), qPrintable(m_xServer->failure()));
}

void DisplayCheckTest::reachableDisplayIsAccepted_data()
{
    // x: "live" (the private Xvfb), "dead" (a display no server holds) or "none";
    // wayland: "named" (WAYLAND_DISPLAY names an answering socket in XDG_RUNTIME_DIR), "path" (an
    // absolute path to one), "default" (none named, wayland-0 answers), "dead" (named, no socket)
    // or "none".
    QTest::addColumn<QString>("platform");
    // The session column goes into XDG_SESSION_TYPE, so a row can claim a Wayland session while
    // only X answers.
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("wayland");

    QTest::newRow("X server, Qt's default") << ""
                                            << ""
                                            << "live"
                                            << "none";
    QTest::newRow("X server, xcb chosen") << "xcb"
                                          << ""
                                          << "live"
                                          << "none";
    QTest::newRow("X server, xcb with options") << "xcb:nograb"
                                                << ""
                                                << "live"
                                                << "none";
    // Platforms in QT_QPA_PLATFORM are tried in order, so a dead Wayland display named first must
    // not be blamed while the live X server that follows can be reached.
    QTest::newRow("X server after a dead Wayland display") << "wayland;xcb"
                                                           << ""
                                                           << "live"
                                                           << "dead";
    QTest::newRow("Wayland session without a compositor, X server") << ""
                                                                    << "wayland"
                                                                    << "live"
                                                                    << "dead";
    QTest::newRow("offscreen, nothing named") << "offscreen"
                                              << ""
                                              << "none"
                                              << "none";
    // The offscreen platform needs no display, so even displays that no server holds are not
    // blamed.
    QTest::newRow("offscreen, dead displays named") << "offscreen"
                                                    << ""
                                                    << "dead"
                                                    << "dead";
    QTest::newRow("Wayland compositor by name") << "wayland"
                                                << ""
                                                << "none"
                                                << "named";
    QTest::newRow("Wayland compositor by path") << "wayland"
                                                << ""
                                                << "none"
                                                << "path";
    QTest::newRow("Wayland compositor at its default socket") << "wayland"
                                                              << ""
                                                              << "none"
                                                              << "default";
    QTest::newRow("Wayland compositor, Qt's default, no X") << ""
                                                            << ""
                                                            << "none"
                                                            << "named";
    QTest::newRow("Wayland session with a compositor, no X") << ""
                                                             << "wayland"
                                                             << "none"
                                                             << "named";
    // Here the order is reversed: X is dead, but the first platform's compositor answers, and that
    // is enough.
    QTest::newRow("Wayland, then X: the compositor") << "wayland;xcb"
                                                     << ""
                                                     << "dead"
                                                     << "named";
}

void DisplayCheckTest::reachableDisplayIsAccepted()
{
    QFETCH(QString, platform);
    QFETCH(QString, session);
    QFETCH(QString, x);
    QFETCH(QString, wayland);

    const QTemporaryDir runtimeFolder;
    QVERIFY(runtimeFolder.isValid());
    const QByteArray runtimePath = QFile::encodeName(runtimeFolder.path());
    // The "default" row's socket must be wayland-0, the name tried when WAYLAND_DISPLAY is empty.
    // Other rows use a different name, so only a socket named in WAYLAND_DISPLAY can be found.
    const QByteArray socketName = wayland == u"default" ? "wayland-0" : "wayland-test";
    // The socket is made only for rows that need an answering compositor. It stays listening until
    // the function returns, which covers the check at the end.
    std::optional<ListeningSocket> compositor;
    if (wayland == u"named" || wayland == u"path" || wayland == u"default") {
        // The socket sits in the temporary runtime folder, which becomes XDG_RUNTIME_DIR below, so
        // a compositor already running on the machine is never found instead.
        compositor.emplace(runtimePath + '/' + socketName);
        QVERIFY(compositor->listening());
    }

    ScopedEnvironment environment;
    environment.set("QT_QPA_PLATFORM", platform.toUtf8());
    environment.set("XDG_SESSION_TYPE", session.toUtf8());
    environment.unset("XDG_CURRENT_DESKTOP");
    environment.unset("XDG_SESSION_DESKTOP");
    // WAYLAND_SOCKET and the desktop variables are cleared so that the test machine's own session
    // cannot steer the check.
    environment.unset("WAYLAND_SOCKET");
    environment.set("XDG_RUNTIME_DIR", runtimePath);
    // "live" gives the private Xvfb, "dead" gives a display that no server holds, and "none" gives
    // an empty value.
    environment.set("DISPLAY", x == u"live"   ? m_xServer->display()
                               : x == u"dead" ? unusedXDisplay()
                                              : QByteArray());
    // "path" gives an absolute socket path, and "dead" names a socket that does not exist in the
    // runtime folder.
    environment.set("WAYLAND_DISPLAY", wayland == u"named"  ? socketName
                                       : wayland == u"path" ? runtimePath + '/' + socketName
                                       : wayland == u"dead" ? QByteArray("wayland-gone")
                                                            : QByteArray());

    // This runs after every variable is in place, because the check reads the environment when it
    // is called.
    QCOMPARE(startup::missingDisplay(), std::nullopt);
}

// Only a core application is made, so the test harness itself never connects to a display.
QTEST_GUILESS_MAIN(DisplayCheckTest)
#include "DisplayCheckTest.moc"
