// Drive A: in a folder that other users can write: another user's link (anywhere on the path) or
// file, a second name given to one of the user's files, and, for appending, the user's own file
// that others may read are refused, saying which, why and what to do, and nothing is read or
// written; the user's own links and files work there as anywhere, and a link in the user's own
// folder is followed.
//
// Run as root, the other user's link or file is really the other user's (AnotherUser.h). Run as
// a normal user, who cannot make anything another user's, the same refusals are met through a
// link of the user's own that leads into the system's folders, which belong to root: to root's
// links /dev/stdin and /dev/fd, to root's file /etc/passwd, or to root's device /dev/console.

#include "records/GradesFile.h"
#include "records/GradesReader.h"
#include "runtime/RuntimeError.h"
#include "tests/support/AnotherUser.h"
#include "tests/support/MessageTable.h"
#include "tests/support/ReadGrades.h"
#include "tests/support/TemporaryDriveA.h"

#include <QDir>
#include <QTest>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

using records::GradeRecord;
using Records = QList<GradeRecord>;

namespace {

enum class Planted { OtherUsersLink, OtherUsersFile, OwnLink, OwnFile };
enum class Refusal { None, Link, File };

const QByteArray privateBytes("\"Secret\",\"A\"\r\n");
const QByteArray theirBytes("\"Theirs\",\"B\"\r\n");
const QByteArray ownBytes("\"Mine\",\"C\"\r\n");
const QByteArray appended("\"Ann\",\"A\"\r\n");

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

void makeFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The message of the table's row for appending (the grade A for Ann) or for reading (as the
// reader raises it, below the report), with the grades file and the rest of the row's values.
template <typename... Values>
QString refusalMessage(bool append, const char* appending, const char* reading,
                       const QString& grades, const Values&... values)
{
    return append ? messageText(appending).arg(grades, "A", "Ann", values...)
                  : asRaisedBelow(messageText(reading)).arg(grades, values...);
}

} // namespace

Q_DECLARE_METATYPE(Planted)
Q_DECLARE_METATYPE(Refusal)

class SharedFolderTest : public QObject {
    Q_OBJECT

private slots:
    void usesOnlyTheUsersOwnLinksAndFiles_data();
    void usesOnlyTheUsersOwnLinksAndFiles();
    void everyLinkOnTheWayIsChecked_data();
    void everyLinkOnTheWayIsChecked();
    void linksToFoldersOnThePathAreChecked_data();
    void linksToFoldersOnThePathAreChecked();
    void ownFileIsUsedOnlyWhenNoOneElseCanReachIt_data();
    void ownFileIsUsedOnlyWhenNoOneElseCanReachIt();
};

void SharedFolderTest::usesOnlyTheUsersOwnLinksAndFiles_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderIsTheOtherUsers");
    QTest::addColumn<Planted>("planted");
    QTest::addColumn<bool>("append");
    QTest::addColumn<Refusal>("refusal");

    const struct {
        const char* name;
        int mode;
        bool othersFolder;
    } folders[] = {
        {"folder everyone can write", 0777, false},
        {"sticky folder everyone can write", 01777, false},
        {"folder its group can write", 0770, false},
        {"folder of the other user", 0755, true},
    };
    for (const auto& folder : folders) {
        for (const bool append : {true, false}) {
            const char* action = append ? "append" : "read";
            QTest::addRow("%s, another user's link to a private file: %s", folder.name, action)
                << folder.mode << folder.othersFolder << Planted::OtherUsersLink << append
                << Refusal::Link;
            QTest::addRow("%s, another user's file made first: %s", folder.name, action)
                << folder.mode << folder.othersFolder << Planted::OtherUsersFile << append
                << Refusal::File;
        }
    }
    for (const bool append : {true, false}) {
        const char* action = append ? "append" : "read";
        QTest::addRow("own folder, own link: %s", action)
            << 0700 << false << Planted::OwnLink << append << Refusal::None;
        QTest::addRow("folder everyone can write, own link: %s", action)
            << 0777 << false << Planted::OwnLink << append << Refusal::None;
        QTest::addRow("sticky folder everyone can write, own file: %s", action)
            << 01777 << false << Planted::OwnFile << append << Refusal::None;
    }
}

void SharedFolderTest::usesOnlyTheUsersOwnLinksAndFiles()
{
    QFETCH(int, folderMode);
    QFETCH(bool, folderIsTheOtherUsers);
    QFETCH(Planted, planted);
    QFETCH(bool, append);
    QFETCH(Refusal, refusal);

    const TemporaryDriveA drive;
    const QString shared = drive.folder() + "/shared";
    QVERIFY(QDir().mkdir(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), mode_t(folderMode)), 0);
    const ScopedEnvironment sharedDrive("VANTELLE_DRIVE_A", shared);
    const QString grades = shared + "/grades.dat";
    // One of the user's own files, outside the shared folder, such as ~/.bashrc.
    const QString privateFile = drive.folder() + "/private.txt";
    makeFile(privateFile, privateBytes, 0600);

    const bool asRoot = anotherUser::isAvailable();
    QString refused = grades; // what the message names
    switch (planted) {
    case Planted::OtherUsersLink:
        refused = asRoot ? grades : QStringLiteral("/dev/stdin");
        QVERIFY(QFile::link(asRoot ? privateFile : refused, grades));
        if (asRoot)
            anotherUser::give(grades);
        break;
    case Planted::OtherUsersFile:
        refused = asRoot ? grades : QStringLiteral("/etc/passwd");
        if (asRoot) {
            makeFile(grades, theirBytes, 0666);
            anotherUser::give(grades);
        } else {
            QVERIFY(QFile::link(refused, grades));
        }
        break;
    case Planted::OwnLink:
        QVERIFY(QFile::link(privateFile, grades));
        break;
    case Planted::OwnFile:
        makeFile(grades, ownBytes, 0600);
        break;
    }
    if (folderIsTheOtherUsers && asRoot)
        anotherUser::give(shared);
    const QByteArray refusedBefore = bytesOf(refused);

    QString message;
    Records read;
    try {
        if (append)
            records::appendGradeRecord(records::gradesFilePath, {"Ann", "A"});
        else
            read = readAllGrades();
    } catch (const runtime::RuntimeError& error) {
        message = error.message();
    }

    const QString subject = refused == grades ? QStringLiteral("it") : refused;
    switch (refusal) {
    case Refusal::Link:
        QCOMPARE(message, refusalMessage(append, "grade saved through another user's link",
                                         "report through another user's link", grades, subject));
        break;
    case Refusal::File:
        QCOMPARE(message, refusalMessage(append, "grade saved into another user's file",
                                         "report of another user's file", grades, subject));
        break;
    case Refusal::None:
        QCOMPARE(message, QString());
        break;
    }

    if (refusal != Refusal::None) {
        // Nothing was read or written.
        QCOMPARE(read, Records());
        QCOMPARE(bytesOf(privateFile), privateBytes);
        QCOMPARE(bytesOf(refused), refusedBefore);
        QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{"grades.dat"});
        return;
    }
    const QByteArray before = planted == Planted::OwnLink ? privateBytes : ownBytes;
    const QString target = planted == Planted::OwnLink ? privateFile : grades;
    if (append) {
        QCOMPARE(bytesOf(target), before + appended);
        QCOMPARE(read, Records());
    } else {
        QCOMPARE(bytesOf(target), before);
        QCOMPARE(read,
                 (planted == Planted::OwnLink ? Records{{"Secret", "A"}} : Records{{"Mine", "C"}}));
    }
}

void SharedFolderTest::everyLinkOnTheWayIsChecked_data()
{
    QTest::addColumn<bool>("append");
    QTest::newRow("append") << true;
    QTest::newRow("read") << false;
}

void SharedFolderTest::everyLinkOnTheWayIsChecked()
{
    // The user's own link, in the user's own folder, leads by a relative path into a shared
    // folder, where the next link is another user's: it is refused there, by its own name.
    QFETCH(bool, append);
    const TemporaryDriveA drive;
    const QString own = drive.folder() + "/own";
    const QString shared = drive.folder() + "/shared";
    QVERIFY(QDir().mkdir(own));
    QVERIFY(QDir().mkdir(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const ScopedEnvironment ownDrive("VANTELLE_DRIVE_A", own);
    const QString privateFile = drive.folder() + "/private.txt";
    makeFile(privateFile, privateBytes, 0600);

    const QString hop = shared + "/hop.dat";
    QVERIFY(QFile::link("../shared/hop.dat", own + "/grades.dat"));
    QString refused = hop;
    if (anotherUser::isAvailable()) {
        QVERIFY(QFile::link(privateFile, hop));
        anotherUser::give(hop);
    } else {
        // The user's own link in the shared folder, on to root's link in root's folder.
        refused = QStringLiteral("/dev/stdin");
        QVERIFY(QFile::link(refused, hop));
    }

    const QString message = appendOrRead(append, {"Ann", "A"});
    QCOMPARE(message,
             refusalMessage(append, "grade saved through another user's link",
                            "report through another user's link", own + "/grades.dat", refused));
    QCOMPARE(bytesOf(privateFile), privateBytes);
}

enum class OnThePath { DriveFolderIsTheirLink, OwnLinkLeadsThroughTheirs };
Q_DECLARE_METATYPE(OnThePath)

void SharedFolderTest::linksToFoldersOnThePathAreChecked_data()
{
    QTest::addColumn<OnThePath>("onThePath");
    QTest::addColumn<bool>("append");
    for (const bool append : {true, false}) {
        const char* action = append ? "append" : "read";
        QTest::addRow("drive folder replaced by another user's link: %s", action)
            << OnThePath::DriveFolderIsTheirLink << append;
        QTest::addRow("own link through another user's link to a folder: %s", action)
            << OnThePath::OwnLinkLeadsThroughTheirs << append;
    }
}

void SharedFolderTest::linksToFoldersOnThePathAreChecked()
{
    // The user's other course keeps its grades in a folder of its own; another user, who can
    // write the shared folder, points a link there: the drive folder itself, or the folder that
    // the user's own link "grades.dat -> data/grades.dat" goes through.
    QFETCH(OnThePath, onThePath);
    QFETCH(bool, append);
    const TemporaryDriveA drive;
    const QString shared = drive.folder() + "/shared";
    const QString otherCourse = drive.folder() + "/other-course";
    QVERIFY(QDir().mkdir(shared));
    QVERIFY(QDir().mkdir(otherCourse));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    makeFile(otherCourse + "/grades.dat", privateBytes, 0600);
    const bool asRoot = anotherUser::isAvailable();

    QString driveFolder = shared;
    QString refused;
    if (onThePath == OnThePath::DriveFolderIsTheirLink) {
        driveFolder = asRoot ? shared + "/drive" : QStringLiteral("/dev/fd");
        refused = driveFolder;
        if (asRoot) {
            QVERIFY(QFile::link(otherCourse, driveFolder));
            anotherUser::give(driveFolder);
        }
    } else {
        refused = asRoot ? shared + "/data" : QStringLiteral("/dev/fd");
        QVERIFY(
            QFile::link(asRoot ? "data/grades.dat" : "/dev/fd/grades.dat", shared + "/grades.dat"));
        if (asRoot) {
            QVERIFY(QFile::link(otherCourse, refused));
            anotherUser::give(refused);
        }
    }
    const ScopedEnvironment sharedDrive("VANTELLE_DRIVE_A", driveFolder);

    const QString message = appendOrRead(append, {"Ann", "A"});
    QCOMPARE(message, refusalMessage(append, "grade saved through another user's link",
                                     "report through another user's link",
                                     driveFolder + "/grades.dat", refused));
    QCOMPARE(bytesOf(otherCourse + "/grades.dat"), privateBytes);
}

enum class Exposure { SecondName, ReadableByEveryone, ReadableByGroup, TheirPipe };
Q_DECLARE_METATYPE(Exposure)

void SharedFolderTest::ownFileIsUsedOnlyWhenNoOneElseCanReachIt_data()
{
    QTest::addColumn<Exposure>("exposure");
    QTest::addColumn<bool>("append");
    QTest::addColumn<bool>("refused");
    for (const bool append : {true, false}) {
        const char* action = append ? "append" : "read";
        QTest::addRow("a second name of one of the user's files: %s", action)
            << Exposure::SecondName << append << true;
        // Reading a file others can read shows them nothing new.
        QTest::addRow("own file everyone may read: %s", action)
            << Exposure::ReadableByEveryone << append << append;
        QTest::addRow("own file its group may read: %s", action)
            << Exposure::ReadableByGroup << append << append;
        QTest::addRow("another user's pipe or device: %s", action)
            << Exposure::TheirPipe << append << true;
    }
}

void SharedFolderTest::ownFileIsUsedOnlyWhenNoOneElseCanReachIt()
{
    QFETCH(Exposure, exposure);
    QFETCH(bool, append);
    QFETCH(bool, refused);
    const TemporaryDriveA drive;
    const QString shared = drive.folder() + "/shared";
    QVERIFY(QDir().mkdir(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const ScopedEnvironment sharedDrive("VANTELLE_DRIVE_A", shared);
    const QString grades = shared + "/grades.dat";
    const QString privateFile = drive.folder() + "/private.txt";
    makeFile(privateFile, privateBytes, 0600);
    const bool asRoot = anotherUser::isAvailable();

    // As root, the pipe is root's and the program runs as the other user, for whom root is
    // another user; as a normal user, the user's own link leads to root's device /dev/console.
    QString where = grades;
    switch (exposure) {
    case Exposure::SecondName:
        QCOMPARE(::link(QFile::encodeName(privateFile).constData(),
                        QFile::encodeName(grades).constData()),
                 0);
        break;
    case Exposure::ReadableByEveryone:
        makeFile(grades, ownBytes, 0644);
        break;
    case Exposure::ReadableByGroup:
        makeFile(grades, ownBytes, 0640);
        break;
    case Exposure::TheirPipe:
        if (asRoot) {
            QCOMPARE(::mkfifo(QFile::encodeName(grades).constData(), 0600), 0);
            QCOMPARE(::chmod(QFile::encodeName(grades).constData(), 0600), 0);
            QCOMPARE(::chmod(QFile::encodeName(drive.folder()).constData(), 0711), 0);
        } else {
            where = QStringLiteral("/dev/console");
            QVERIFY(QFile::link(where, grades));
        }
        break;
    }
    // A pipe is never read here: it would wait for a writer.
    const QByteArray before = exposure == Exposure::TheirPipe ? QByteArray() : bytesOf(where);

    const auto step = [&] { return appendOrRead(append, {"Ann", "A"}); };
    const QString message =
        exposure == Exposure::TheirPipe ? anotherUser::runWithoutRootPowers(step) : step();

    const struct group* group = ::getgrgid(::getegid());
    QString expected;
    if (refused) {
        switch (exposure) {
        case Exposure::SecondName:
            expected = refusalMessage(append, "grade saved into a file with a second name",
                                      "report of a file with a second name", grades);
            break;
        case Exposure::ReadableByEveryone:
        case Exposure::ReadableByGroup:
            expected = messageText("grade saved into a file others may read")
                           .arg(grades, "A", "Ann",
                                exposure == Exposure::ReadableByEveryone ? "0644" : "0640",
                                exposure == Exposure::ReadableByEveryone
                                    ? QStringLiteral("every user of this computer")
                                    : QStringLiteral("every member of the group %1")
                                          .arg(QString::fromLocal8Bit(group->gr_name)));
            break;
        case Exposure::TheirPipe:
            expected = refusalMessage(append, "grade saved onto another user's pipe or device",
                                      "report of another user's pipe or device", grades,
                                      where == grades ? QStringLiteral("it") : where,
                                      asRoot ? "a pipe" : "a device");
            break;
        }
    }
    QCOMPARE(message, expected);
    if (exposure != Exposure::TheirPipe)
        QCOMPARE(bytesOf(where), refused || !append ? before : before + appended);
    QCOMPARE(bytesOf(privateFile), privateBytes);
}

QTEST_GUILESS_MAIN(SharedFolderTest)
#include "SharedFolderTest.moc"
