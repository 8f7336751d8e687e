// The installed command as a terminal user meets it: -h and -V answer and exit, an unknown
// option is refused with a pointer to --help, and without a display the program says so in one
// plain line instead of letting Qt abort. Runs the built program itself, with no display.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program started with no display at all, plus the given environment settings.
Run runProgram(const QStringList& arguments, const QStringList& environment = {})
{
    const QTemporaryDir runtimeFolder; // holds no Wayland socket
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder.path());
    for (const QString& setting : environment)
        env.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));

    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VANTELLE_PROGRAM), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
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

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
