// The grades file's locks: every kind of lock another program may hold is honoured, for reading
// and for appending, and waited for a limited time (three seconds for the program); a held lock
// keeps the file as it was; and many copies of the program appending at once lose nothing.

#include "records/GradesFile.h"
#include "runtime/RuntimeError.h"
#include "runtime/files/FileAppend.h"
#include "runtime/files/FileReader.h"
#include "tests/support/MessageTable.h"
#include "tests/support/ReadGrades.h"
#include "tests/support/TemporaryDriveA.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using records::GradeRecord;
using Records = QList<GradeRecord>;
using namespace std::chrono_literals;

namespace {

// The kinds of lock another program can take on a file.
enum class OtherLock { FlockExclusive, FlockShared, RecordWrite, RecordRead, OpenFileWrite };

// The grades file locked as another program locks it, until released or destroyed. A record
// lock (fcntl, lockf) taken here conflicts with the program's own locks as another process's
// would: those belong to the open file, not to the process.
class HeldLock {
public:
    HeldLock(const QString& path, OtherLock kind)
        : m_file(::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CLOEXEC))
    {
        struct flock record {};
        record.l_whence = SEEK_SET;
        switch (kind) {
        case OtherLock::FlockExclusive:
            m_held = ::flock(m_file, LOCK_EX | LOCK_NB) == 0;
            break;
        case OtherLock::FlockShared:
            m_held = ::flock(m_file, LOCK_SH | LOCK_NB) == 0;
            break;
        case OtherLock::RecordWrite:
        case OtherLock::RecordRead:
            record.l_type = kind == OtherLock::RecordWrite ? F_WRLCK : F_RDLCK;
            m_held = ::fcntl(m_file, F_SETLK, &record) == 0;
            break;
        case OtherLock::OpenFileWrite:
            record.l_type = F_WRLCK;
            m_held = ::fcntl(m_file, F_OFD_SETLK, &record) == 0;
            break;
        }
    }
    ~HeldLock() { ::close(m_file); }
    bool isHeld() const { return m_held; }
    bool write(QByteArrayView bytes)
    {
        return ::write(m_file, bytes.data(), size_t(bytes.size())) == bytes.size();
    }
    // Closing lets every kind go, as when the other program ends.
    void release()
    {
        ::close(m_file);
        m_file = -1;
    }

private:
    int m_file;
    bool m_held = false;
};

// Appends or reads the file at `path` directly, waiting `wait` at most for its lock; the
// message of the error raised, if any.
QString appendOrReadWithin(bool append, const QString& path, std::chrono::milliseconds wait)
{
    try {
        if (append) {
            runtime::appendToFile(path, "\"Bo\",\"B\"\r\n", records::gradesFileContents, wait);
        } else {
            runtime::FileReader reader(path, records::gradesFileContents, wait);
            char piece[64];
            while (reader.read(piece, sizeof piece) > 0) {
            }
        }
    } catch (const runtime::RuntimeError& error) {
        return error.message();
    }
    return QString();
}

// Long enough for a waiting append or read to have written or read if it did not wait; well
// short of the time after which the program gives up waiting and says the file is in use.
constexpr std::chrono::milliseconds lockHeldFor(400);

} // namespace

Q_DECLARE_METATYPE(OtherLock)

class FileLockTest : public QObject {
    Q_OBJECT

private slots:
    void everyKindOfLockIsHonoured_data();
    void everyKindOfLockIsHonoured();
    void programGivesUpAfterThreeSeconds_data();
    void programGivesUpAfterThreeSeconds();
    void appendWaitsWhileTheFileIsLocked();
    void readWaitsForAWriterToFinish();
    void concurrentAppendsKeepEveryRecord();
};

void FileLockTest::everyKindOfLockIsHonoured_data()
{
    QTest::addColumn<OtherLock>("lock");
    QTest::addColumn<bool>("append");
    QTest::addColumn<bool>("inUse");

    QTest::newRow("append, flock") << OtherLock::FlockExclusive << true << true;
    // A reader's shared lock keeps writers out as well.
    QTest::newRow("append, shared flock") << OtherLock::FlockShared << true << true;
    QTest::newRow("append, fcntl write lock") << OtherLock::RecordWrite << true << true;
    QTest::newRow("append, fcntl read lock") << OtherLock::RecordRead << true << true;
    QTest::newRow("append, open file's write lock") << OtherLock::OpenFileWrite << true << true;
    QTest::newRow("read, flock") << OtherLock::FlockExclusive << false << true;
    QTest::newRow("read, fcntl write lock") << OtherLock::RecordWrite << false << true;
    QTest::newRow("read, open file's write lock") << OtherLock::OpenFileWrite << false << true;
    // Readers share.
    QTest::newRow("read, shared flock") << OtherLock::FlockShared << false << false;
    QTest::newRow("read, fcntl read lock") << OtherLock::RecordRead << false << false;
}

void FileLockTest::everyKindOfLockIsHonoured()
{
    QFETCH(OtherLock, lock);
    QFETCH(bool, append);
    QFETCH(bool, inUse);
    const TemporaryDriveA drive;
    const QByteArray before("\"Ann\",\"A\"\r\n");
    drive.writeGradesBytes(before);
    HeldLock other(drive.gradesFile(), lock);
    QVERIFY(other.isHeld());

    const QString message = appendOrReadWithin(append, drive.gradesFile(), 200ms);

    const QString heldMessage =
        asRaisedBelow(messageText(append ? "grade saved while another program holds the grades file"
                                         : "report while another program holds the grades file"))
            .arg(drive.gradesFile());
    QCOMPARE(message, inUse ? heldMessage : QString());
    QCOMPARE(drive.gradesBytes(), before);
}

void FileLockTest::programGivesUpAfterThreeSeconds_data()
{
    QTest::addColumn<bool>("append");
    QTest::newRow("append") << true;
    QTest::newRow("read") << false;
}

void FileLockTest::programGivesUpAfterThreeSeconds()
{
    // Another program holds the file and does not let go: the wait has an end, and it is the
    // three seconds the program promises, neither much less nor much more.
    QFETCH(bool, append);
    const TemporaryDriveA drive;
    const QByteArray before("\"Ann\",\"A\"\r\n");
    drive.writeGradesBytes(before);
    HeldLock other(drive.gradesFile(), OtherLock::FlockExclusive);
    QVERIFY(other.isHeld());

    QElapsedTimer timer;
    timer.start();
    QString message;
    try {
        if (append)
            records::appendGradeRecord(records::gradesFilePath, {"Bo", "B"});
        else
            readAllGrades();
    } catch (const runtime::RuntimeError& error) {
        message = error.message();
    }
    const qint64 waited = timer.elapsed();

    QCOMPARE(message,
             append
                 ? messageText("grade saved while another program holds the grades file")
                       .arg(drive.gradesFile(), "B", "Bo")
                 : asRaisedBelow(messageText("report while another program holds the grades file"))
                       .arg(drive.gradesFile()));
    QVERIFY2(waited >= 3000 && waited < 4500, qPrintable(QString::number(waited)));
    QCOMPARE(drive.gradesBytes(), before);
}

void FileLockTest::appendWaitsWhileTheFileIsLocked()
{
    const TemporaryDriveA drive;
    const QByteArray before("\"Ann\",\"A\"\r\n");
    drive.writeGradesBytes(before);
    HeldLock lock(drive.gradesFile(), OtherLock::RecordWrite);
    QVERIFY(lock.isHeld());

    std::atomic<bool> finished = false;
    QString error;
    std::thread appender([&] {
        try {
            records::appendGradeRecord(records::gradesFilePath, {"Bo", "B"});
        } catch (const runtime::RuntimeError& raised) {
            error = raised.message();
        }
        finished = true;
    });
    std::this_thread::sleep_for(lockHeldFor);
    const QByteArray whileLocked = drive.gradesBytes();
    const bool finishedWhileLocked = finished;
    lock.release();
    appender.join();

    QCOMPARE(whileLocked, before);
    QVERIFY(!finishedWhileLocked);
    QCOMPARE(error, QString());
    QCOMPARE(drive.gradesBytes(), before + "\"Bo\",\"B\"\r\n");
}

void FileLockTest::readWaitsForAWriterToFinish()
{
    const TemporaryDriveA drive;
    drive.writeGradesBytes("\"Ann\",\"A\"\r\n");
    // A writer part-way through its record, holding the lock.
    HeldLock writer(drive.gradesFile(), OtherLock::FlockExclusive);
    QVERIFY(writer.isHeld());
    QVERIFY(writer.write("\"Bo\","));

    std::atomic<bool> finished = false;
    Records read;
    QString error;
    std::thread reader([&] {
        try {
            read = readAllGrades();
        } catch (const runtime::RuntimeError& raised) {
            error = raised.message();
        }
        finished = true;
    });
    std::this_thread::sleep_for(lockHeldFor);
    const bool finishedWhileLocked = finished;
    const bool wroteTheRest = writer.write("\"B\"\r\n");
    writer.release();
    reader.join();

    QVERIFY(!finishedWhileLocked);
    QVERIFY(wroteTheRest);
    QCOMPARE(error, QString());
    QCOMPARE(read, (Records{{"Ann", "A"}, {"Bo", "B"}}));
}

void FileLockTest::concurrentAppendsKeepEveryRecord()
{
    // Eight copies of the program appending 1,000 records each, all at once: none gives up on
    // the lock, no record is lost or broken, and each copy's records keep their order. The
    // folder is in memory (when the machine has one) since the locks, not the disk, are tried.
    const TemporaryDriveA drive(TemporaryDriveA::inMemory);
    const int writers = 8;
    const int perWriter = 1000;
    QList<QProcess*> processes;
    for (int w = 0; w < writers; ++w) {
        auto* process = new QProcess(this);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(APPEND_RECORDS_PROGRAM,
                       {QStringLiteral("writer%1").arg(w), QString::number(perWriter)});
        processes.append(process);
    }
    for (QProcess* process : processes) {
        QVERIFY(process->waitForFinished(60000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
    }

    const Records read = readAllGrades();
    QCOMPARE(read.size(), writers * perWriter);
    QHash<QString, int> nextExpected;
    for (const GradeRecord& record : read) {
        QCOMPARE(record.letter, QStringLiteral("A"));
        const QString writer = record.name.section(u'-', 0, 0);
        QCOMPARE(record.name.section(u'-', 1).toInt(), nextExpected[writer]++);
    }
    QCOMPARE(nextExpected.size(), writers);
    for (int count : nextExpected)
        QCOMPARE(count, perWriter);
}

QTEST_GUILESS_MAIN(FileLockTest)
#include "FileLockTest.moc"
