// Every message of tests/support/MessageTable.h that this test produces, each through the
// program's real path: the windows clicked, real files on a temporary drive A:, the private
// print service. What the table holds is what the user reads, word for word.

#include "records/RecordFormat.h"
#include "runtime/forms/WindowRegistry.h"
#include "startup/StartUp.h"
#include "tests/support/AnotherUser.h"
#include "tests/support/MessageTable.h"
#include "tests/support/PrivatePrintService.h"
#include "tests/support/ReadGrades.h"
#include "tests/support/TemporaryDriveA.h"
#include "tests/support/WindowTesting.h"
#include "windows/frmEnterGrades.h"
#include "windows/frmMain.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

void click(runtime::Window& window, const char* button)
{
    QTest::mouseClick(window.control<QPushButton>(button), Qt::LeftButton);
}

// Runs `whenShown` at the report's next turn of the event loop once its progress window shows.
class WhenProgressShows : public QObject {
public:
    explicit WhenProgressShows(std::function<void()> whenShown) : m_whenShown(std::move(whenShown))
    {
        qApp->installEventFilter(this);
    }
    ~WhenProgressShows() override { qApp->removeEventFilter(this); }
    bool happened() const { return m_happened; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_happened && event->type() == QEvent::Show &&
            qobject_cast<QProgressDialog*>(watched)) {
            m_happened = true;
            QTimer::singleShot(0, this, m_whenShown);
        }
        return false;
    }

private:
    std::function<void()> m_whenShown;
    bool m_happened = false;
};

} // namespace

class MessagesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startup::configureApplication(); }
    void cleanup() { unloadAndDestroyAllWindows(); }

    void scoresThatCannotBeGraded_data();
    void scoresThatCannotBeGraded();
    void gradeThatCannotBeSaved_data();
    void gradeThatCannotBeSaved();
    void fileTheUserMayNotUse_data();
    void fileTheUserMayNotUse();
    void reportWithoutAGradesFile();
    void reportWithoutATemporaryFolder();
    void printServiceStopsWhileTheReportIsSent();

private:
    // Types the scores into the real window and clicks Compute Grade; returns the messages.
    QStringList computeGrade(const QStringList& scores);
    QStringList printReport();
};

QStringList MessagesTest::computeGrade(const QStringList& scores)
{
    runtime::show<frmEnterGrades>();
    frmEnterGrades& window = runtime::instance<frmEnterGrades>();
    QTest::keyClicks(window.control<QLineEdit>("txtName"), QStringLiteral("Max"));
    for (int box = 0; box < scores.size(); ++box)
        QTest::keyClicks(window.control<QLineEdit>("txtExam", box), scores[box]);
    const ErrorRecorder errors;
    click(window, "cmdCompute");
    return errors.messages();
}

QStringList MessagesTest::printReport()
{
    runtime::show<frmMain>();
    const ErrorRecorder errors;
    click(runtime::instance<frmMain>(), "cmdReport");
    return errors.messages();
}

void MessagesTest::scoresThatCannotBeGraded_data()
{
    QTest::addColumn<QStringList>("scores");

    for (const auto& [situation, scores] :
         std::initializer_list<std::pair<const char*, QStringList>>{
             {"scores 32767, 1, 0: the total passes 32,767 at Exam 2", {"32767", "1", "0"}},
             {"scores -32000, -768, -1: the total passes -32,768 at Exam 3",
              {"-32000", "-768", "-1"}},
             {"scores 1e308, 1e308: Exam 1 alone passes 32,767", {"1e308", "1e308", ""}},
             {"scores 90, 1e400: Exam 2 is too large to be a number", {"90", "1e400", ""}},
         })
        QTest::newRow(situation) << scores;
}

// No grade is shown and the grades file is not touched.
void MessagesTest::scoresThatCannotBeGraded()
{
    QFETCH(QStringList, scores);
    const TemporaryDriveA drive;

    QCOMPARE(computeGrade(scores), QStringList{messageText(QTest::currentDataTag())});
    QCOMPARE(runtime::instance<frmEnterGrades>().control<QLabel>("lblGrade")->text(), QString());
    QVERIFY(!QFile::exists(drive.gradesFile()));
}

void MessagesTest::gradeThatCannotBeSaved_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("grade saved into a drive A: folder that does not exist") << "missing folder";
    QTest::newRow("grade saved onto a pipe") << "pipe";
    QTest::newRow("grade saved onto a folder") << "folder";
    QTest::newRow("grade saved through a link to a device") << "device";
    QTest::newRow("grade saved through a link to nothing") << "link to nothing";
    QTest::newRow("grade saved while another program holds the grades file") << "lock";
    QTest::newRow("grade saved when the folder for drive A: cannot be made") << "no data folder";
    QTest::newRow("grade saved with VANTELLE_DRIVE_A a relative path") << "relative";
    QTest::newRow("grade saved into a drive A: folder with too long a name") << "long name";
}

// The letter stays on screen; the message says it was not saved.
void MessagesTest::gradeThatCannotBeSaved()
{
    QFETCH(QString, fault);
    const TemporaryDriveA drive;
    QFile holder(drive.gradesFile());
    QString named = drive.gradesFile(); // what the message's %1 stands for
    ScopedEnvironment environment;
    if (fault == u"missing folder") {
        named = drive.folder() + QStringLiteral("/not-inserted");
        environment.set("VANTELLE_DRIVE_A", named);
    } else if (fault == u"pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(drive.gradesFile()).constData(), 0600), 0);
    } else if (fault == u"folder") {
        QVERIFY(QDir().mkdir(drive.gradesFile()));
    } else if (fault == u"device") {
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), drive.gradesFile()));
    } else if (fault == u"link to nothing") {
        named = drive.folder();
        QVERIFY(QFile::link(drive.folder() + QStringLiteral("/gone.dat"), drive.gradesFile()));
    } else if (fault == u"lock") {
        QVERIFY(holder.open(QIODevice::WriteOnly));
        QCOMPARE(::flock(holder.handle(), LOCK_EX), 0);
    } else if (fault == u"no data folder") {
        // The data home is a file, so no folder can be made inside it.
        const QString dataHome = drive.folder() + QStringLiteral("/data");
        QFile file(dataHome);
        QVERIFY(file.open(QIODevice::WriteOnly));
        named = dataHome + QStringLiteral("/vantelle/drive-a");
        environment.unset("VANTELLE_DRIVE_A");
        environment.set("XDG_DATA_HOME", dataHome);
    } else if (fault == u"long name") {
        named = drive.folder() + u'/' + QString(256, u'n');
        environment.set("VANTELLE_DRIVE_A", named);
    } else {
        named = QStringLiteral("usb/drive-a");
        environment.set("VANTELLE_DRIVE_A", named);
    }

    QCOMPARE(computeGrade({"90", "90", "90"}),
             QStringList{messageText(QTest::currentDataTag()).arg(named, "A", "Max")});
    QCOMPARE(runtime::instance<frmEnterGrades>().control<QLabel>("lblGrade")->text(),
             QStringLiteral("A"));
}

void MessagesTest::fileTheUserMayNotUse_data()
{
    QTest::addColumn<bool>("append");
    QTest::newRow("grade saved into a file the user may not write") << true;
    QTest::newRow("report of a file the user may not read") << false;
}

// A grades file of mode 0000. Root may use any file, so when the test runs as root the folder
// and the file are the other user's, and that user appends or reads, below the windows.
void MessagesTest::fileTheUserMayNotUse()
{
    QFETCH(bool, append);
    const TemporaryDriveA drive;
    drive.writeGradesBytes("\"Ann\",\"A\"\r\n");
    QCOMPARE(::chmod(QFile::encodeName(drive.gradesFile()).constData(), 0), 0);
    if (anotherUser::isAvailable()) {
        anotherUser::give(drive.folder());
        anotherUser::give(drive.gradesFile());
    }
    const QString message = anotherUser::runWithoutRootPowers([&] {
        // The file itself refuses, not a folder on the way to it.
        struct stat file {};
        if (::stat(QFile::encodeName(drive.gradesFile()).constData(), &file) != 0)
            return QStringLiteral("(test) the grades file cannot be reached");
        return appendOrRead(append, {"Max", "A"});
    });
    const QString row = messageText(QTest::currentDataTag());
    QCOMPARE(message, append ? row.arg(drive.gradesFile(), "A", "Max")
                             : asRaisedBelow(row).arg(drive.gradesFile()));
}

void MessagesTest::reportWithoutAGradesFile()
{
    const PrivatePrintService printService;
    QVERIFY2(printService.isRunning(), qPrintable(printService.errorString()));
    const TemporaryDriveA drive;

    QCOMPARE(
        printReport(),
        QStringList{
            messageText("report of a grades file that does not exist").arg(drive.gradesFile())});
    QCOMPARE(printService.jobs(), QList<int>());
}

void MessagesTest::reportWithoutATemporaryFolder()
{
    const PrivatePrintService printService;
    QVERIFY2(printService.isRunning(), qPrintable(printService.errorString()));
    const TemporaryDriveA drive;
    drive.writeGradesBytes(records::encodeRecord({QStringLiteral("Ann"), QStringLiteral("A")}));
    const QTemporaryDir parent;
    const QString missing = parent.path() + QStringLiteral("/missing");
    const ScopedEnvironment temporary("TMPDIR", missing);

    QCOMPARE(printReport(), QStringList{messageText("report with TMPDIR missing").arg(missing)});
    QCOMPARE(printService.jobs(), QList<int>());
}

// The service is stopped once the report has started (its progress window shows), so the
// printer was found, and the report is then sent to a service that is gone.
void MessagesTest::printServiceStopsWhileTheReportIsSent()
{
    PrivatePrintService printService;
    QVERIFY2(printService.isRunning(), qPrintable(printService.errorString()));
    const TemporaryDriveA drive;
    QByteArray grades;
    // Long enough for the progress window to show (after half a second) on any machine.
    for (int i = 0; i < 200'000; ++i)
        grades += records::encodeRecord({QStringLiteral("Student %1").arg(i), QStringLiteral("B")});
    drive.writeGradesBytes(grades);
    bool stopped = false;
    const WhenProgressShows stopTheService([&] { stopped = printService.stop(); });

    const QStringList messages = printReport();
    QVERIFY(stopTheService.happened());
    QVERIFY(stopped);
    QCOMPARE(messages, QStringList{messageText("print service stops while the report is sent")});
    QVERIFY(runtime::instance<frmMain>().isVisible());
}

QTEST_MAIN(MessagesTest)
#include "MessagesTest.moc"
