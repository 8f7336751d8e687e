// Appends that fail part-way: the user is told why in plain words (a full disk, a file grown
// past its limit, a disk that cannot be written or synced), the file is left exactly as it was,
// and when even taking the part-written record back fails, the message says so. The failures
// are made on a real file, by a file-size limit or through the system-call table. A new file's
// name is synced into its folder before any record goes into it, by whichever writer finds it
// empty, and a folder that cannot be synced fails the append before a byte is written.

#include "records/GradesFile.h"
#include "runtime/RuntimeError.h"
#include "runtime/files/FileSizeLimit.h"
#include "runtime/files/SystemCalls.h"
#include "tests/support/MessageTable.h"
#include "tests/support/SystemCallLog.h"
#include "tests/support/TemporaryDriveA.h"

#include <QTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// What the failing calls do: how many bytes the disk still takes, and the errno of each call
// that fails (0: it does not fail).
struct Failures {
    int bytesThatFit = 1 << 20;
    int writeError = 0;
    int syncError = 0;
    int cutBackError = 0;
};
Failures failures;

ssize_t writeThatFills(int fd, const void* bytes, size_t size)
{
    if (failures.writeError == 0 || failures.bytesThatFit > 0) {
        const size_t allowed =
            failures.writeError == 0 ? size : std::min(size, size_t(failures.bytesThatFit));
        const ssize_t written = ::write(fd, bytes, allowed);
        if (written > 0)
            failures.bytesThatFit -= int(written);
        return written;
    }
    errno = failures.writeError;
    return -1;
}

int syncThatFails(int fd)
{
    if (failures.syncError == 0)
        return ::fsync(fd);
    errno = failures.syncError;
    return -1;
}

int cutBackThatFails(int fd, off_t size)
{
    if (failures.cutBackError == 0)
        return ::ftruncate(fd, size);
    errno = failures.cutBackError;
    return -1;
}

// The system-call table pointed at the failing calls for as long as it lives.
class FailingSystemCalls {
public:
    explicit FailingSystemCalls(Failures made) : m_saved(runtime::systemCalls())
    {
        failures = made;
        runtime::systemCalls() = {writeThatFills, syncThatFails, cutBackThatFails};
    }
    ~FailingSystemCalls() { runtime::systemCalls() = m_saved; }

private:
    runtime::SystemCalls m_saved;
};

QString appendMessage(const records::GradeRecord& record)
{
    try {
        records::appendGradeRecord(records::gradesFilePath, record);
    } catch (const runtime::RuntimeError& error) {
        return error.message();
    }
    return QString();
}

} // namespace

Q_DECLARE_METATYPE(Failures)

class AppendFailureTest : public QObject {
    Q_OBJECT

private slots:
    void failureIsReportedAndTakenBack_data();
    void failureIsReportedAndTakenBack();
    void failedCutBackIsReported();
    void shortWriteIsCutBack_data();
    void shortWriteIsCutBack();
    void folderIsSyncedBeforeTheFirstRecord_data();
    void folderIsSyncedBeforeTheFirstRecord();
    void folderSyncThatFailsFailsTheAppend_data();
    void folderSyncThatFailsFailsTheAppend();
};

void AppendFailureTest::failureIsReportedAndTakenBack_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<Failures>("made");
    QTest::addColumn<QString>("situation"); // the message's row

    const QByteArray oneRecord("\"Ann\",\"A\"\r\n");
    QTest::newRow("disk full part-way")
        << oneRecord << Failures{5, ENOSPC, 0, 0} << "grade saved onto a full disk";
    QTest::newRow("disk full at once")
        << oneRecord << Failures{0, ENOSPC, 0, 0} << "grade saved onto a full disk";
    QTest::newRow("quota reached")
        << oneRecord << Failures{3, EDQUOT, 0, 0} << "grade saved onto a full disk";
    QTest::newRow("disk full on a new file")
        << QByteArray() << Failures{2, ENOSPC, 0, 0} << "grade saved onto a full disk";
    QTest::newRow("disk fails while writing")
        << oneRecord << Failures{4, EIO, 0, 0} << "grade saved onto a disk that fails";
    QTest::newRow("disk made read-only while writing")
        << oneRecord << Failures{0, EROFS, 0, 0} << "grade saved onto a disk that became read-only";
    QTest::newRow("network disk lost the file")
        << oneRecord << Failures{0, ESTALE, 0, 0}
        << "grade saved when the disk refuses for another reason";
    // The record is all in the file, but not known to be on the disk: not a success.
    QTest::newRow("sync fails") << oneRecord << Failures{1 << 20, 0, EIO, 0}
                                << "grade saved onto a disk that fails";
    QTest::newRow("sync finds the disk full")
        << oneRecord << Failures{1 << 20, 0, ENOSPC, 0} << "grade saved onto a full disk";
    QTest::newRow("line end written, record not")
        << QByteArray("\"Ann\",\"A\"") << Failures{2, ENOSPC, 0, 0}
        << "grade saved onto a full disk";
}

void AppendFailureTest::failureIsReportedAndTakenBack()
{
    QFETCH(QByteArray, before);
    QFETCH(Failures, made);
    QFETCH(QString, situation);
    const TemporaryDriveA drive;
    if (!before.isEmpty())
        drive.writeGradesBytes(before);

    QString message;
    {
        const FailingSystemCalls failing(made);
        message = appendMessage({"Bo Long Name", "B"});
    }

    QCOMPARE(message,
             messageText(qPrintable(situation)).arg(drive.gradesFile(), "B", "Bo Long Name"));
    QCOMPARE(drive.gradesBytes(), before);
    // The disk has room again: the next append goes in whole, on a line of its own.
    QCOMPARE(appendMessage({"Cy", "C"}), QString());
    QCOMPARE(drive.gradesBytes().mid(before.size()),
             QByteArray(before.endsWith('\n') || before.isEmpty() ? "" : "\r\n") +
                 "\"Cy\",\"C\"\r\n");
}

void AppendFailureTest::failedCutBackIsReported()
{
    const TemporaryDriveA drive;
    const QByteArray before("\"Ann\",\"A\"\r\n");
    drive.writeGradesBytes(before);

    QString message;
    {
        const FailingSystemCalls failing(Failures{4, ENOSPC, 0, EIO});
        message = appendMessage({"Bo Long Name", "B"});
    }

    QCOMPARE(message,
             messageText("grade saved onto a full disk, and the part written cannot be taken back")
                 .arg(drive.gradesFile(), "B", "Bo Long Name"));
    QCOMPARE(drive.gradesBytes(), before + "\"Bo ");
}

void AppendFailureTest::shortWriteIsCutBack_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("roomLeft");

    QTest::newRow("record cut part-way") << QByteArray("\"Ann\",\"A\"\r\n") << 4;
    QTest::newRow("nothing fits") << QByteArray("\"Ann\",\"A\"\r\n") << 0;
    QTest::newRow("line end fits, record does not") << QByteArray("\"Ann\",\"A\"") << 2;
}

void AppendFailureTest::shortWriteIsCutBack()
{
    // A file-size limit just past the current end makes the record's write stop part-way,
    // as a nearly full disk does. SIGXFSZ starts from its default action, which would end this
    // test's process, and the file-size-limit signal is ignored as at start-up.
    QFETCH(QByteArray, before);
    QFETCH(int, roomLeft);
    const TemporaryDriveA drive;
    drive.writeGradesBytes(before);

    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_DFL);
    runtime::failWritesPastTheFileSizeLimit();
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(before.size() + roomLeft);
    setrlimit(RLIMIT_FSIZE, &tight);

    QString message;
    try {
        records::appendGradeRecord(records::gradesFilePath, {"Bo Long Name", "B"});
    } catch (const runtime::RuntimeError& error) {
        message = error.message();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(message, messageText("grade saved past the largest file allowed")
                          .arg(drive.gradesFile(), "B", "Bo Long Name"));
    QCOMPARE(drive.gradesBytes(), before);
}

void AppendFailureTest::folderIsSyncedBeforeTheFirstRecord_data()
{
    QTest::addColumn<bool>("fileBefore");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("folderSynced");

    QTest::newRow("file made by this append") << false << QByteArray() << true;
    // Another writer made it, and may die before syncing its folder, while this append, first
    // to take the lock, has its record acknowledged.
    QTest::newRow("empty file made by another writer") << true << QByteArray() << true;
    QTest::newRow("file already holding records")
        << true << QByteArray("\"Ann\",\"A\"\r\n") << false;
}

void AppendFailureTest::folderIsSyncedBeforeTheFirstRecord()
{
    QFETCH(bool, fileBefore);
    QFETCH(QByteArray, before);
    QFETCH(bool, folderSynced);
    const TemporaryDriveA drive;
    if (fileBefore)
        drive.writeGradesBytes(before);

    QStringList calls;
    {
        const SystemCallLog log;
        QCOMPARE(appendMessage({"Bo", "B"}), QString());
        calls = log.calls();
    }

    QStringList expected{"write", "sync file"};
    if (folderSynced)
        expected.prepend(SystemCallLog::folderSync(drive.folder()));
    QCOMPARE(calls, expected);
    QCOMPARE(drive.gradesBytes(), before + "\"Bo\",\"B\"\r\n");
}

void AppendFailureTest::folderSyncThatFailsFailsTheAppend_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("situation"); // the message's row; none when the append goes in

    QTest::newRow("disk fails") << EIO << "grade saved onto a disk that fails";
    // A file system that cannot sync a folder by itself has the whole file system synced.
    QTest::newRow("file system without folder syncs") << EINVAL << QString();
}

void AppendFailureTest::folderSyncThatFailsFailsTheAppend()
{
    QFETCH(int, error);
    QFETCH(QString, situation);
    const TemporaryDriveA drive;
    QString message;
    {
        const SystemCallLog log(error);
        message = appendMessage({"Bo", "B"});
        QCOMPARE(log.calls().value(0), SystemCallLog::folderSync(drive.folder()));
    }
    if (!situation.isEmpty()) {
        QCOMPARE(message, messageText(qPrintable(situation)).arg(drive.gradesFile(), "B", "Bo"));
        QCOMPARE(drive.gradesBytes(), QByteArray());
        // The next append, finding the file still empty, syncs the folder and goes in.
    }
    QCOMPARE(appendMessage({"Cy", "C"}), QString());
    QCOMPARE(
        drive.gradesBytes(),
        QByteArray(situation.isEmpty() ? "\"Bo\",\"B\"\r\n\"Cy\",\"C\"\r\n" : "\"Cy\",\"C\"\r\n"));
}

QTEST_GUILESS_MAIN(AppendFailureTest)
#include "AppendFailureTest.moc"
