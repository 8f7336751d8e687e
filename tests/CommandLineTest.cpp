// The installed command as a terminal user meets it: -h and -V answer and exit, an unknown
// option is refused with a pointer to --help, and without a display the program says so in one
// plain line instead of letting Qt abort, and so does a display that is named but cannot be
// reached (an X display no server holds, a Wayland display whose socket is gone). Runs the built
// program itself, with no display.

#include "tests/support/DisplayFixtures.h"

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program started with no display at all, plus the given environment settings, in the
// given working folder.
Run runProgram(const QStringList& arguments, const QStringList& environment = {},
               const QString& workingFolder = {})
{
    const QTemporaryDir runtimeFolder; // holds no Wayland socket
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                             "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder.path());
    for (const QString& setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingFolder);
    process.start(QStringLiteral(VANTELLE_PROGRAM), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// What the program says in its first `seconds` (its cover is up by then); "ended at once" when
// it did not keep running.
QString errorsOfAStart(const QProcessEnvironment& env, int milliseconds = 3000)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VANTELLE_PROGRAM), {});
    if (!process.waitForStarted(10000))
        return QStringLiteral("did not start: ") + process.errorString();
    if (process.waitForFinished(milliseconds))
        return QStringLiteral("ended at once: ") +
               QString::fromUtf8(process.readAllStandardError());
    process.terminate();
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardError());
}

// Started the way su and ssh start it: with no XDG_RUNTIME_DIR, and with `temporary` as the
// temporary folder.
QString errorsOfAStartWithoutRuntimeFolder(const QString& temporary)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), temporary);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return errorsOfAStart(env);
}

QString runtimeFolderIn(const QString& temporary)
{
    return temporary + QStringLiteral("/runtime-") +
           QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void refusesWithOneMessage_data();
    void refusesWithOneMessage();
    void helpNamesTheGradesFileAndDriveA_data();
    void helpNamesTheGradesFileAndDriveA();
    void versionAnswers_data();
    void versionAnswers();
    void takesNoLibraryFromTheWorkingFolder();
    void startsOnAnXServerOfItsOwn();
    void startsQuietlyWithoutRuntimeFolder_data();
    void startsQuietlyWithoutRuntimeFolder();
    void passesOnWhatQtSaysWhileConnecting();
    void otherPlatformFailuresEndWithQtsWords_data();
    void otherPlatformFailuresEndWithQtsWords();
};

void CommandLineTest::refusesWithOneMessage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    const QString unknown = QStringLiteral(
        "vantelle: unknown option '--bogus'\nTry 'vantelle --help' for more information.\n");
    QTest::newRow("no display") << QStringList() << QStringList() << 1
                                << "vantelle: no graphical display is available (neither DISPLAY "
                                   "nor WAYLAND_DISPLAY is set)\n";
    QTest::newRow("X11 chosen, no DISPLAY")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=xcb"} << 1
        << "vantelle: no graphical display is available (DISPLAY is not set)\n";
    QTest::newRow("Wayland chosen, no compositor")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=wayland"} << 1
        << "vantelle: no graphical display is available (WAYLAND_DISPLAY is not set)\n";
    QTest::newRow("Wayland, then X11, neither there")
        << QStringList() << QStringList{"QT_QPA_PLATFORM=wayland;xcb"} << 1
        << "vantelle: no graphical display is available (neither DISPLAY nor WAYLAND_DISPLAY is "
           "set)\n";

    const QString deadX = QString::fromLatin1(unusedXDisplay());
    const QString noX = "cannot connect to the X display DISPLAY=" + deadX;
    const QString noWayland =
        QStringLiteral("cannot connect to the Wayland display WAYLAND_DISPLAY=wayland-gone");
    const QString refused = QStringLiteral("vantelle: no graphical display is available (%1)\n");
    QTest::newRow("X display with no server")
        << QStringList() << QStringList{"DISPLAY=" + deadX} << 1 << refused.arg(noX);
    QTest::newRow("X chosen, X display with no server")
        << QStringList() << QStringList{"DISPLAY=" + deadX, "QT_QPA_PLATFORM=xcb"} << 1
        << refused.arg(noX);
    QTest::newRow("Wayland display whose socket is gone")
        << QStringList() << QStringList{"WAYLAND_DISPLAY=wayland-gone", "QT_QPA_PLATFORM=wayland"}
        << 1 << refused.arg(noWayland);
    QTest::newRow("Wayland session, both displays unreachable")
        << QStringList()
        << QStringList{"DISPLAY=" + deadX, "WAYLAND_DISPLAY=wayland-gone",
                       "XDG_SESSION_TYPE=wayland"}
        << 1 << refused.arg(noWayland + "; " + noX);
    QTest::newRow("Wayland display whose socket is gone, no X display")
        << QStringList() << QStringList{"WAYLAND_DISPLAY=wayland-gone"} << 1
        << refused.arg(noWayland + "; DISPLAY is not set");
    QTest::newRow("unknown option") << QStringList{"--bogus"} << QStringList() << 2 << unknown;
    QTest::newRow("unknown option after --help")
        << QStringList{"--help", "--bogus"} << QStringList() << 2 << unknown;
    QTest::newRow("unknown option with a display")
        << QStringList{"--bogus"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << 2 << unknown;
    QTest::newRow("Qt's own option") << QStringList{"-platform", "offscreen"} << QStringList() << 2
                                     << "vantelle: unknown option '-platform'\nTry 'vantelle "
                                        "--help' for more information.\n";
    QTest::newRow("a file name") << QStringList{"grades.dat"} << QStringList() << 2
                                 << "vantelle: unexpected argument 'grades.dat'\nTry 'vantelle "
                                    "--help' for more information.\n";
}

void CommandLineTest::refusesWithOneMessage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    const Run run = runProgram(arguments, environment);
    QCOMPARE(run.err, message);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, exitCode);
}

void CommandLineTest::helpNamesTheGradesFileAndDriveA_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("-h") << "-h";
    QTest::newRow("--help") << "--help";
}

void CommandLineTest::helpNamesTheGradesFileAndDriveA()
{
    QFETCH(QString, option);
    const Run run = runProgram({option});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QVERIFY2(run.out.startsWith(u"Usage: vantelle [-h | --help | -V | --version]\n"),
             qPrintable(run.out));
    for (const char* named :
         {"a:\\grades.dat", "VANTELLE_DRIVE_A", "~/.local/share/vantelle/drive-a"})
        QVERIFY2(run.out.contains(QLatin1String(named)), named);
}

void CommandLineTest::versionAnswers_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("-V") << "-V";
    QTest::newRow("--version") << "--version";
}

void CommandLineTest::versionAnswers()
{
    QFETCH(QString, option);
    const Run run = runProgram({option});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QStringLiteral("vantelle " VANTELLE_VERSION "\n"));
}

// Libraries planted in the folder the program is started from (here: copies of the compression
// library under the names of those the program needs) are never loaded in place of the system's.
void CommandLineTest::takesNoLibraryFromTheWorkingFolder()
{
    const QTemporaryDir folder;
    const QString stranger =
        QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libz.so.1");
    QVERIFY2(QFileInfo::exists(stranger), qPrintable(stranger));
    for (const char* name : {"libQt6Widgets.so.6", "libQt6Gui.so.6", "libQt6Core.so.6",
                             "libjpeg.so.62", "libstdc++.so.6", "libc.so.6"})
        QVERIFY(QFile::copy(stranger, folder.filePath(QString::fromLatin1(name))));

    const Run run = runProgram({QStringLiteral("--version")}, {}, folder.path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("vantelle " VANTELLE_VERSION "\n"));
}

// A real X server with no other client, as in a bare X session, which starts over whenever its
// last client leaves: a connection made and dropped before Qt's own would make Qt's fail now and
// then. Whether a start meets the server starting over is a matter of timing, so the program
// starts ten times (it fails within a second when it does).
void CommandLineTest::startsOnAnXServerOfItsOwn()
{
    const PrivateXServer server;
    QVERIFY2(!server.display().isEmpty(), qPrintable(server.failure()));
    const QTemporaryDir runtimeFolder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.display()));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder.path());
    for (int start = 1; start <= 10; ++start)
        QCOMPARE(errorsOfAStart(env, 1500), QString());
}

void CommandLineTest::startsQuietlyWithoutRuntimeFolder_data()
{
    // The mode of a runtime folder already there, or -1 for none.
    QTest::addColumn<int>("existingMode");
    QTest::addColumn<bool>("taken");
    QTest::newRow("none yet: made, private, taken") << -1 << true;
    QTest::newRow("a private one: taken") << 0700 << true;
    QTest::newRow("one others can read: left to Qt") << 0755 << false;
}

// No warning on an ordinary start without XDG_RUNTIME_DIR; a folder that is not private is never
// used quietly.
void CommandLineTest::startsQuietlyWithoutRuntimeFolder()
{
    QFETCH(int, existingMode);
    QFETCH(bool, taken);
    const QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QString folder = runtimeFolderIn(temporary.path());
    if (existingMode >= 0) {
        QVERIFY(QDir().mkdir(folder));
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(existingMode)), 0);
    }

    const QString errors = errorsOfAStartWithoutRuntimeFolder(temporary.path());
    if (taken) {
        QCOMPARE(errors, QString());
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0700));
        QCOMPARE(status.st_uid, geteuid());
    } else {
        QVERIFY2(errors.contains(u"XDG_RUNTIME_DIR not set"), qPrintable(errors));
    }
}

// Qt's messages are held back while the application connects to the display; on a start that
// goes on they are all said.
void CommandLineTest::passesOnWhatQtSaysWhileConnecting()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QTemporaryDir driveA;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_STYLE_OVERRIDE"), QStringLiteral("no-such-style"));
    env.insert(QStringLiteral("VANTELLE_DRIVE_A"), driveA.path());
    const QString errors = errorsOfAStart(env, 1500);
    QVERIFY2(!errors.startsWith(u"ended at once"), qPrintable(errors));
    QVERIFY2(errors.contains(u"invalid style override 'no-such-style'"), qPrintable(errors));

    // Told to end at the first warning, Qt ends there, and the warning has been said.
    env.insert(QStringLiteral("QT_FATAL_WARNINGS"), QStringLiteral("1"));
    const QString endedAt = errorsOfAStart(env, 10000);
    QVERIFY2(endedAt.startsWith(u"ended at once") &&
                 endedAt.contains(u"invalid style override 'no-such-style'"),
             qPrintable(endedAt));
}

void CommandLineTest::otherPlatformFailuresEndWithQtsWords_data()
{
    // What Qt says, in this order.
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QString>("platform");
    QTest::newRow("a platform that is not installed")
        << QStringList{R"(Could not find the Qt platform plugin "no-such-platform")",
                       "no Qt platform plugin could be initialized"}
        << "no-such-platform";
    QTest::newRow("a platform's option Qt cannot follow")
        << QStringList{"Could not find platform config file /no/such/file"}
        << "offscreen:configfile=/no/such/file";
}

// A platform that cannot start for a reason other than its display is Qt's to explain: all it
// said, in its order, and then status 1, without an abort.
void CommandLineTest::otherPlatformFailuresEndWithQtsWords()
{
    QFETCH(QStringList, said);
    QFETCH(QString, platform);
    const Run run = runProgram({}, {"QT_QPA_PLATFORM=" + platform});
    QCOMPARE(run.exitCode, 1);
    qsizetype from = 0;
    for (const QString& words : said) {
        from = run.err.indexOf(words, from);
        QVERIFY2(from >= 0, qPrintable(words + QStringLiteral(" in: ") + run.err));
    }
    QVERIFY2(!run.err.contains(u"no graphical display"), qPrintable(run.err));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
