// Drive A: on a system without drive letters: the folder named by VANTELLE_DRIVE_A, else a
// per-user folder under the XDG data home made readable by its owner only; and the drive-letter
// paths that reach it (or do not).

#include "runtime/files/DrivePath.h"
#include "records/GradesFileLocation.h"
#include "runtime/RuntimeError.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SystemCallLog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

mode_t permissionsOf(const QString& folder)
{
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return 0;
    return status.st_mode & 07777;
}

} // namespace

class DrivePathTest : public QObject {
    Q_OBJECT

private slots:
    void defaultFolderIsMadeUnderTheDataHomeForItsOwnerOnly();
    void defaultFolderIsReusedWhenPresent();
    void newDefaultFolderIsSyncedIntoPlace_data();
    void newDefaultFolderIsSyncedIntoPlace();
    void environmentVariableNamesTheFolder_data();
    void environmentVariableNamesTheFolder();
    void missingFolderFromTheVariableIsNotCreated();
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

void DrivePathTest::defaultFolderIsReusedWhenPresent()
{
    const QTemporaryDir dataHome;
    const ScopedEnvironment xdg("XDG_DATA_HOME", dataHome.path());
    const ScopedEnvironment drive("VANTELLE_DRIVE_A", QString());
    const QString folder = dataHome.path() + "/vantelle/drive-a";
    QVERIFY(QDir().mkpath(folder));
    QFile grades(folder + "/grades.dat");
    QVERIFY(grades.open(QIODevice::WriteOnly));
    grades.write("\"Ann\",\"A\"\r\n");
    grades.close();

    QCOMPARE(runtime::driveAFolder(records::driveA), folder);
    QCOMPARE(runtime::resolveDrivePath("a:\\grades.dat", records::driveA), folder + "/grades.dat");
    QCOMPARE(permissionsOf(folder), mode_t(0700));
    QVERIFY(grades.open(QIODevice::ReadOnly));
    QCOMPARE(grades.readAll(), QByteArray("\"Ann\",\"A\"\r\n"));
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
