// Drive A: on a system without drive letters: the folder named by VANTELLE_DRIVE_A (a full
// path, read by the system as it is, ".." included, and never made), else a per-user folder
// under the XDG data home made readable by its owner only (a folder or link already there keeps
// its mode), never one that depends on where the program was started or lands at the root; and
// the drive-letter paths that reach it (or do not).

#include "runtime/files/DrivePath.h"
#include "records/GradesFile.h"
#include "records/GradesFileLocation.h"
#include "runtime/RuntimeError.h"
#include "tests/support/MessageTable.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SystemCallLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>

namespace {

mode_t permissionsOf(const QString& folder)
{
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

// Runs the program from a folder of its own for as long as it lives, so that anything made
// relative to where it was started can be seen there.
class StartedIn {
public:
    explicit StartedIn(const QString& folder) : m_previous(QDir::currentPath())
    {
        QVERIFY(QDir::setCurrent(folder));
    }
    ~StartedIn() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

QString raisedMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const runtime::RuntimeError& error) {
        return error.message();
    }
    return QStringLiteral("(no error was raised)");
}

} // namespace

class DrivePathTest : public QObject {
    Q_OBJECT

private slots:
    void defaultFolderIsMadeUnderTheDataHomeForItsOwnerOnly();
    void defaultFolderIsReusedWhenPresent_data();
    void defaultFolderIsReusedWhenPresent();
    void newDefaultFolderIsSyncedIntoPlace_data();
    void newDefaultFolderIsSyncedIntoPlace();
    void environmentVariableNamesTheFolder_data();
    void environmentVariableNamesTheFolder();
    void missingFolderFromTheVariableIsNotCreated();
    void folderFromTheVariableIsReadByTheSystem_data();
    void folderFromTheVariableIsReadByTheSystem();
    void relativeFolderFromTheVariableIsRefused_data();
    void relativeFolderFromTheVariableIsRefused();
    void relativeDataHomeIsIgnored();
    void noHomeIsReportedNotTakenAsTheRoot_data();
    void noHomeIsReportedNotTakenAsTheRoot();
    void pathsReachDriveA_data();
    void pathsReachDriveA();
    void otherDriveLettersAreRefused_data();
    void otherDriveLettersAreRefused();
};

void DrivePathTest::defaultFolderIsMadeUnderTheDataHomeForItsOwnerOnly()
{
    const QTemporaryDir dataHome;
    const ScopedEnvironment xdg("XDG_DATA_HOME", dataHome.path());
    const ScopedEnvironment drive("VANTELLE_DRIVE_A", QString());
    // Folders would otherwise be made readable by everyone.
    const mode_t previousMask = ::umask(022);

    const QString folder = runtime::driveAFolder(records::driveA);
    ::umask(previousMask);

    QCOMPARE(folder, dataHome.path() + "/vantelle/drive-a");
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(permissionsOf(folder), mode_t(0700));
}

void DrivePathTest::defaultFolderIsReusedWhenPresent_data()
{
    QTest::addColumn<bool>("throughALink");
    QTest::addColumn<int>("mode");
    QTest::newRow("the user's own folder, private") << false << 0700;
    QTest::newRow("the user's own folder, open to the group") << false << 0750;
    // The user's link to a team folder: the team keeps its access.
    QTest::newRow("a link to a team folder") << true << 0770;
}

void DrivePathTest::defaultFolderIsReusedWhenPresent()
{
    // A folder already there keeps the mode its owner gave it; only a folder the program makes
    // is made private.
    QFETCH(bool, throughALink);
    QFETCH(int, mode);
    const QTemporaryDir dataHome;
    const ScopedEnvironment xdg("XDG_DATA_HOME", dataHome.path());
    const ScopedEnvironment drive("VANTELLE_DRIVE_A", QString());
    const QString folder = dataHome.path() + "/vantelle/drive-a";
    const QString realFolder = throughALink ? dataHome.path() + "/team" : folder;
    QVERIFY(QDir().mkpath(realFolder));
    QVERIFY(QDir().mkpath(dataHome.path() + "/vantelle"));
    if (throughALink)
        QVERIFY(QFile::link(realFolder, folder));
    QCOMPARE(::chmod(QFile::encodeName(realFolder).constData(), mode_t(mode)), 0);
    QFile grades(folder + "/grades.dat");
    QVERIFY(grades.open(QIODevice::WriteOnly));
    grades.write("\"Ann\",\"A\"\r\n");
    grades.close();
    QVERIFY(grades.setPermissions(QFile::ReadOwner | QFile::WriteOwner));

    QCOMPARE(runtime::driveAFolder(records::driveA), folder);
    QCOMPARE(runtime::resolveDrivePath("a:\\grades.dat", records::driveA), folder + "/grades.dat");
    records::appendGradeRecord(records::gradesFilePath, {"Bo", "B"});
    QCOMPARE(permissionsOf(realFolder), mode_t(mode));
    QVERIFY(grades.open(QIODevice::ReadOnly));
    QCOMPARE(grades.readAll(), QByteArray("\"Ann\",\"A\"\r\n\"Bo\",\"B\"\r\n"));
}

void DrivePathTest::newDefaultFolderIsSyncedIntoPlace_data()
{
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("syncedFolders");

    // Each folder made is synced into the folder that holds it, so that a grades file later
    // made and synced inside never outlasts its path after a power cut.
    QTest::newRow("nothing present") << QStringList{} << QStringList{"", "/home", "/home/vantelle"};
    QTest::newRow("program's folder present")
        << QStringList{"/home", "/home/vantelle"} << QStringList{"/home/vantelle"};
    QTest::newRow("drive folder present")
        << QStringList{"/home", "/home/vantelle", "/home/vantelle/drive-a"} << QStringList{};
}

void DrivePathTest::newDefaultFolderIsSyncedIntoPlace()
{
    QFETCH(QStringList, present);
    QFETCH(QStringList, syncedFolders);
    const QTemporaryDir root;
    for (const QString& folder : present)
        QVERIFY(QDir().mkdir(root.path() + folder));
    const ScopedEnvironment xdg("XDG_DATA_HOME", root.path() + "/home");
    const ScopedEnvironment drive("VANTELLE_DRIVE_A", QString());

    QStringList calls;
    {
        const SystemCallLog log;
        QCOMPARE(runtime::driveAFolder(records::driveA), root.path() + "/home/vantelle/drive-a");
        calls = log.calls();
    }

    QStringList expected;
    for (const QString& folder : syncedFolders)
        expected.append(SystemCallLog::folderSync(root.path() + folder));
    QCOMPARE(calls, expected);
    QVERIFY(QFileInfo(root.path() + "/home/vantelle/drive-a").isDir());
}

void DrivePathTest::environmentVariableNamesTheFolder_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("as it is") << "";
    QTest::newRow("with a trailing slash") << "/";
    QTest::newRow("with a doubled slash and a dot") << "/./";
}

void DrivePathTest::environmentVariableNamesTheFolder()
{
    QFETCH(QString, suffix);
    const QTemporaryDir usbStick;
    const QTemporaryDir dataHome;
    const ScopedEnvironment xdg("XDG_DATA_HOME", dataHome.path());
    const ScopedEnvironment drive("VANTELLE_DRIVE_A", usbStick.path() + suffix);

    QCOMPARE(runtime::driveAFolder(records::driveA), usbStick.path());
    QCOMPARE(runtime::resolveDrivePath("a:\\grades.dat", records::driveA),
             usbStick.path() + "/grades.dat");
    // The per-user default folder is not made when the variable names another.
    QVERIFY(!QFileInfo::exists(dataHome.path() + "/vantelle"));
}

void DrivePathTest::missingFolderFromTheVariableIsNotCreated()
{
    // A folder that is not there is a drive with no disk in it: reported when the file is
    // opened, never made here.
    const QTemporaryDir parent;
    const QString missing = parent.path() + "/no-disk";
    const ScopedEnvironment drive("VANTELLE_DRIVE_A", missing);

    QCOMPARE(runtime::resolveDrivePath("a:\\grades.dat", records::driveA), missing + "/grades.dat");
    QVERIFY(!QFileInfo::exists(missing));
}

void DrivePathTest::folderFromTheVariableIsReadByTheSystem_data()
{
    QTest::addColumn<QString>("variable"); // under the temporary folder
    QTest::addColumn<QString>("written");  // where the record goes; empty: refused
    // "link" leads to "real/inner": its ".." is "real", whatever the text says.
    QTest::newRow("'..' after a link") << "/link/../drive"
                                       << "/real/drive/grades.dat";
    QTest::newRow("'..' after a folder") << "/real/inner/../drive"
                                         << "/real/drive/grades.dat";
    QTest::newRow("'..' after a folder that does not exist") << "/missing/../drive"
                                                             << "";
}

void DrivePathTest::folderFromTheVariableIsReadByTheSystem()
{
    QFETCH(QString, variable);
    QFETCH(QString, written);
    const QTemporaryDir root;
    for (const char* folder : {"/drive", "/real", "/real/inner", "/real/drive"})
        QVERIFY(QDir().mkdir(root.path() + folder));
    QVERIFY(QFile::link(root.path() + "/real/inner", root.path() + "/link"));
    const ScopedEnvironment drive("VANTELLE_DRIVE_A", root.path() + variable);

    const QString message = raisedMessage([] {
        records::appendGradeRecord(records::gradesFilePath, {"Ann", "A"});
    });

    if (written.isEmpty()) {
        QCOMPARE(message, messageText("grade saved into a drive A: folder that does not exist")
                              .arg(root.path() + variable, "A", "Ann"));
    } else {
        QCOMPARE(message, QStringLiteral("(no error was raised)"));
        QVERIFY(QFileInfo::exists(root.path() + written));
    }
    // Nothing is written anywhere else.
    for (const char* other : {"/drive/grades.dat", "/real/drive/grades.dat"}) {
        if (root.path() + other != root.path() + written)
            QVERIFY2(!QFileInfo::exists(root.path() + other), other);
    }
}

void DrivePathTest::relativeFolderFromTheVariableIsRefused_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("a bare name") << "usb";
    QTest::newRow("from the current folder") << "./usb/drive-a";
    QTest::newRow("from the parent folder") << "../usb";
    QTest::newRow("a home folder written with a tilde") << "~/usb";
    QTest::newRow("a name Qt reads as one of its resources") << ":/usb";
}

void DrivePathTest::relativeFolderFromTheVariableIsRefused()
{
    QFETCH(QString, folder);
    const QTemporaryDir startFolder;
    QVERIFY(QDir(startFolder.path()).mkpath("usb/drive-a"));
    const StartedIn startedIn(startFolder.path() + "/usb");
    const ScopedEnvironment drive("VANTELLE_DRIVE_A", folder);

    QCOMPARE(
        raisedMessage([] {
            records::appendGradeRecord(records::gradesFilePath, {"Ann", "A"});
        }),
        messageText("grade saved with VANTELLE_DRIVE_A a relative path").arg(folder, "A", "Ann"));
    QCOMPARE(QDir(startFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"usb"});
}

void DrivePathTest::relativeDataHomeIsIgnored()
{
    // The XDG rule: a relative XDG_DATA_HOME is invalid and ignored, so the data folder is the
    // one in the home folder, not one under wherever the program was started.
    const QTemporaryDir home;
    const QTemporaryDir startFolder;
    const StartedIn startedIn(startFolder.path());
    ScopedEnvironment environment;
    environment.set("HOME", home.path());
    environment.set("XDG_DATA_HOME", QStringLiteral("data"));
    environment.unset("VANTELLE_DRIVE_A");

    QCOMPARE(runtime::driveAFolder(records::driveA),
             home.path() + "/.local/share/vantelle/drive-a");
    QVERIFY(QDir(startFolder.path()).isEmpty());
}

void DrivePathTest::noHomeIsReportedNotTakenAsTheRoot_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("saidOfHome");
    QTest::newRow("HOME not set") << QString() << "not set";
    QTest::newRow("HOME empty") << ""
                                << "\"\"";
    QTest::newRow("HOME the root") << "/"
                                   << "\"/\"";
    QTest::newRow("HOME relative") << "home/user"
                                   << "\"home/user\"";
}

void DrivePathTest::noHomeIsReportedNotTakenAsTheRoot()
{
    QFETCH(QString, home);
    QFETCH(QString, saidOfHome);
    const QTemporaryDir startFolder;
    const StartedIn startedIn(startFolder.path());
    ScopedEnvironment environment;
    environment.set("HOME", home); // a null home unsets it
    environment.unset("XDG_DATA_HOME");
    environment.unset("VANTELLE_DRIVE_A");

    QCOMPARE(raisedMessage([] {
                 records::appendGradeRecord(records::gradesFilePath, {"Ann", "A"});
             }),
             messageText("grade saved with no home folder").arg(saidOfHome, "A", "Ann"));
    QVERIFY(QDir(startFolder.path()).isEmpty());
    // A data home of its own still gives drive A: a folder without any home.
    const QTemporaryDir dataHome;
    environment.set("XDG_DATA_HOME", dataHome.path());
    QCOMPARE(runtime::driveAFolder(records::driveA), dataHome.path() + "/vantelle/drive-a");
}

void DrivePathTest::pathsReachDriveA_data()
{
    QTest::addColumn<QString>("programPath");
    QTest::addColumn<QString>("relative");

    QTest::newRow("the grades file") << "a:\\grades.dat"
                                     << "grades.dat";
    QTest::newRow("capital A") << "A:\\grades.dat"
                               << "grades.dat";
    QTest::newRow("no backslash after the colon") << "a:grades.dat"
                                                  << "grades.dat";
    QTest::newRow("a subfolder") << "a:\\course\\grades.dat"
                                 << "course/grades.dat";
}

void DrivePathTest::pathsReachDriveA()
{
    QFETCH(QString, programPath);
    QFETCH(QString, relative);
    const QTemporaryDir disk;
    const ScopedEnvironment drive("VANTELLE_DRIVE_A", disk.path());

    QCOMPARE(runtime::resolveDrivePath(programPath, records::driveA),
             disk.path() + u'/' + relative);
}

void DrivePathTest::otherDriveLettersAreRefused_data()
{
    QTest::addColumn<QString>("programPath");
    QTest::newRow("b:") << "b:\\grades.dat";
    QTest::newRow("C:") << "C:\\grades.dat";
    QTest::newRow("z: without a backslash") << "z:grades.dat";
}

void DrivePathTest::otherDriveLettersAreRefused()
{
    QFETCH(QString, programPath);
    const QTemporaryDir disk;
    const ScopedEnvironment drive("VANTELLE_DRIVE_A", disk.path());

    try {
        runtime::resolveDrivePath(programPath, records::driveA);
        QFAIL("no error was raised");
    } catch (const runtime::RuntimeError& error) {
        QCOMPARE(error.message(),
                 QStringLiteral("Cannot reach %1: only drive A: is available.").arg(programPath));
    }
}

QTEST_GUILESS_MAIN(DrivePathTest)
#include "DrivePathTest.moc"
