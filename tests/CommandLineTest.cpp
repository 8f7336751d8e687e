// The installed command as a terminal user meets it: -h and -V answer and exit, an unknown
// option is refused with a pointer to --help, and without a display the program says so in one
// plain line, in Qt's words, instead of letting Qt abort; so does a display that is named but
// cannot be reached (an X display no server holds, a Wayland display whose socket is gone) and a
// platform Qt cannot start. Runs the built program itself, with no display. The rows of a table
// run beside each other, each program started as its row is made.

#include "tests/support/DisplayFixtures.h"
#include "tests/support/MessageTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <future>
#include <map>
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

// Runs started as their rows are made, each on a thread of its own; a row's test function takes
// the result of its own run.
template <typename Result>
class RowsAhead {
public:
    void start(const char* row, std::function<Result()> run)
    {
        m_runs.emplace(QString::fromUtf8(row), std::async(std::launch::async, std::move(run)));
    }
    Result take() { return m_runs.at(QString::fromUtf8(QTest::currentDataTag())).get(); }

private:
    std::map<QString, std::future<Result>> m_runs;
};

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

private:
    RowsAhead<Run> m_refusals;
    RowsAhead<QString> m_quietStarts;
};

void CommandLineTest::refusesWithOneMessage_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const auto row = [this](const char* name, const QStringList& arguments,
                            const QStringList& environment, int exitCode, const QString& message) {
        QTest::newRow(name) << exitCode << message;
        m_refusals.start(name, [=] { return runProgram(arguments, environment); });
    };

    // Qt's own words for each display it could not reach, in the order it tried them.
    const QString noDisplay = messageText("program started where no display answers");
    const QString deadX = QString::fromLatin1(unusedXDisplay());
    const QString noX = QStringLiteral("could not connect to display");
    const QString noDeadX = noX + u' ' + deadX;
    const QString noWayland =
        QStringLiteral("Failed to create wl_display (No such file or directory)");
    row("no display", {}, {}, 1, noDisplay.arg(noX));
    row("X11 chosen, no DISPLAY", {}, {"QT_QPA_PLATFORM=xcb"}, 1, noDisplay.arg(noX));
    row("Wayland chosen, no compositor", {}, {"QT_QPA_PLATFORM=wayland"}, 1,
        noDisplay.arg(noWayland));
    row("Wayland, then X11, neither there", {}, {"QT_QPA_PLATFORM=wayland;xcb"}, 1,
        noDisplay.arg(noWayland + "; " + noX));
    row("X display with no server", {}, {"DISPLAY=" + deadX}, 1, noDisplay.arg(noDeadX));
    row("X chosen, X display with no server", {}, {"DISPLAY=" + deadX, "QT_QPA_PLATFORM=xcb"}, 1,
        noDisplay.arg(noDeadX));
    row("Wayland display whose socket is gone", {},
        {"WAYLAND_DISPLAY=wayland-gone", "QT_QPA_PLATFORM=wayland"}, 1, noDisplay.arg(noWayland));
    row("Wayland session, both displays unreachable", {},
        {"DISPLAY=" + deadX, "WAYLAND_DISPLAY=wayland-gone", "XDG_SESSION_TYPE=wayland"}, 1,
        noDisplay.arg(noWayland + "; " + noDeadX));
    row("Wayland display whose socket is gone, no X display", {}, {"WAYLAND_DISPLAY=wayland-gone"},
        1, noDisplay.arg(noWayland + "; " + noX));
    // A platform that cannot start for a reason other than its display: Qt's words all the same.
    row("a platform that is not installed", {}, {"QT_QPA_PLATFORM=no-such-platform"}, 1,
        noDisplay.arg(R"(Could not find the Qt platform plugin "no-such-platform" in "")"));
    row("a platform's option Qt cannot follow", {},
        {"QT_QPA_PLATFORM=offscreen:configfile=/no/such/file"}, 1,
        noDisplay.arg("Could not find platform config file /no/such/file"));

    const QString unknownOption = messageText("command line with an unknown option");
    const QString unexpected = messageText("command line with an unexpected argument");
    const QString unknown = unknownOption.arg("--bogus");
    row("unknown option", {"--bogus"}, {}, 2, unknown);
    row("unknown option after --help", {"--help", "--bogus"}, {}, 2, unknown);
    row("unknown option with a display", {"--bogus"}, {"QT_QPA_PLATFORM=offscreen"}, 2, unknown);
    row("unknown option with a value", {"--bogus=1"}, {}, 2, unknownOption.arg("--bogus=1"));
    row("Qt's own option", {"-platform", "offscreen"}, {}, 2, unknownOption.arg("-platform"));
    row("short options run together", {"-hV"}, {}, 2, unknownOption.arg("-hV"));
    row("a lone dash", {"-"}, {}, 2, unknownOption.arg("-"));
    row("a lone double dash", {"--"}, {}, 2, unknownOption.arg("--"));
    row("a value for an option that takes none", {"--help=1"}, {}, 2,
        unknownOption.arg("--help=1"));
    row("a PDF file not named", {"--print-to-pdf"}, {}, 2,
        messageText("command line with an option's file name missing").arg("--print-to-pdf"));
    row("a file name", {"grades.dat"}, {}, 2, unexpected.arg("grades.dat"));
    row("a file name after --version", {"--version", "grades.dat"}, {}, 2,
        unexpected.arg("grades.dat"));
}

void CommandLineTest::refusesWithOneMessage()
{
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    const Run run = m_refusals.take();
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
    QCOMPARE(run.out,
             QStringLiteral(
                 "Usage: vantelle [-h | --help | -V | --version | --print | --print-to-pdf FILE]\n"
                 "\n"
                 "Vantelle turns three exam scores into a letter grade from A to E, adds each\n"
                 "student's name and letter to the grades file on drive A:, and prints a grade\n"
                 "report of every saved grade on the default printer.\n"
                 "\n"
                 "The grades file is a:\\grades.dat: the file grades.dat in the folder that "
                 "stands\n"
                 "for drive A:. Drive A: is the folder named by the environment variable\n"
                 "VANTELLE_DRIVE_A (it must exist), or else ~/.local/share/vantelle/drive-a,\n"
                 "created on first use.\n"
                 "\n"
                 "Options:\n"
                 "  -h, --help             show this help and exit\n"
                 "  -V, --version          show the version and exit\n"
                 "  --print                print the grade report on the default printer, with "
                 "no\n"
                 "                         window, and exit\n"
                 "  --print-to-pdf <FILE>  save the grade report as the PDF file FILE, with no\n"
                 "                         window, and exit\n"
                 "\n"
                 "With --print and --print-to-pdf no display is needed; a failure is one line "
                 "on\n"
                 "standard error, with exit status 1, and leaves no file behind.\n"));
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
// starts ten times, one start after the other on each of five servers side by side (it fails
// within a second when it does).
void CommandLineTest::startsOnAnXServerOfItsOwn()
{
    const auto startTwice = [] {
        const PrivateXServer server;
        if (server.display().isEmpty())
            return server.failure();
        const QTemporaryDir runtimeFolder;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(server.display()));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder.path());
        QString errors;
        for (int start = 1; start <= 2 && errors.isEmpty(); ++start)
            errors = errorsOfAStart(env, 1500);
        return errors;
    };
    std::vector<std::future<QString>> servers;
    for (int server = 1; server <= 5; ++server)
        servers.push_back(std::async(std::launch::async, startTwice));
    for (std::future<QString>& server : servers)
        QCOMPARE(server.get(), QString());
}

void CommandLineTest::startsQuietlyWithoutRuntimeFolder_data()
{
    QTest::addColumn<bool>("taken");
    // The mode of a runtime folder already there, or -1 for none.
    const auto row = [this](const char* name, int existingMode, bool taken) {
        QTest::newRow(name) << taken;
        m_quietStarts.start(name, [existingMode, taken]() -> QString {
            const QTemporaryDir temporary;
            const QString folder = runtimeFolderIn(temporary.path());
            if (existingMode >= 0 &&
                (!QDir().mkdir(folder) ||
                 ::chmod(QFile::encodeName(folder).constData(), mode_t(existingMode)) != 0))
                return QStringLiteral("the runtime folder could not be made");
            const QString errors = errorsOfAStartWithoutRuntimeFolder(temporary.path());
            if (!taken)
                return errors;
            struct stat status {};
            if (::lstat(QFile::encodeName(folder).constData(), &status) != 0 ||
                (status.st_mode & 07777) != 0700 || status.st_uid != geteuid())
                return errors + QStringLiteral("(no private runtime folder)");
            return errors;
        });
    };
    row("none yet: made, private, taken", -1, true);
    row("a private one: taken", 0700, true);
    row("one others can read: left to Qt", 0755, false);
}

// No warning on an ordinary start without XDG_RUNTIME_DIR; a folder that is not private is never
// used quietly.
void CommandLineTest::startsQuietlyWithoutRuntimeFolder()
{
    QFETCH(bool, taken);
    const QString errors = m_quietStarts.take();
    if (taken)
        QCOMPARE(errors, QString());
    else
        QVERIFY2(errors.contains(u"XDG_RUNTIME_DIR not set"), qPrintable(errors));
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

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
