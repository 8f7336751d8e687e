// Grade entry driven by typed keys and clicks: computing, storing, clearing, and errors that
// are reported while the window stays open.

#include "records/GradesFile.h"
#include "runtime/forms/WindowRegistry.h"
#include "startup/StartUp.h"
#include "tests/support/MessageTable.h"
#include "tests/support/ReadGrades.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryDriveA.h"
#include "tests/support/WindowTesting.h"
#include "windows/frmEnterGrades.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sys/file.h>
#include <sys/stat.h>

// Tests the grade-entry window (frmEnterGrades) by typing keys and clicking buttons as a user
// would. Before each test, init shows a fresh window and waits until it is active, and cleanup
// destroys every window afterwards. Each test first creates a TemporaryDriveA and, where errors
// matter, an ErrorRecorder, both before clicking. It then types a student with typeStudent and
// clicks cmdCompute or cmdClear. Finally it checks the lblGrade text, the exact bytes of the
// grades file, the recorded messages, and that the window is still shown.
class EnterGradesWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startup::configureApplication(); }
    void init();
    void cleanup() { unloadAndDestroyAllWindows(); }

    void computeShowsTheLetterAndAppendsOneRecord();
    void untouchedWindowStoresAnEmptyNameWithE();
    void eachClickAppendsAnotherRecord();
    void decimalCommaReadsLikeAPoint_data();
    void decimalCommaReadsLikeAPoint();
    void enterInATextBoxDoesNothing();
    void clearEmptiesEverythingAndFocusesTheName();
    void overflowIsReportedAndNothingIsStored();
    void missingDriveIsReportedAfterTheLetterIsShown();
    void appendsAfterALastLineWithoutALineEnd();
    void unusableGradesFileIsReportedWithinSeconds_data();
    void unusableGradesFileIsReportedWithinSeconds();

private:
    frmEnterGrades* m_window = nullptr;

    // The index defaults to -1 for single controls such as txtName, while the three txtExam boxes
    // are reached as 0, 1 and 2.
    QLineEdit* box(const char* name, int index = -1)
    {
        return m_window->control<QLineEdit>(name, index);
    }
    QLabel* grade() { return m_window->control<QLabel>("lblGrade"); }
    void click(const char* button)
    {
        QTest::mouseClick(m_window->control<QPushButton>(button), Qt::LeftButton);
    }
    void type(QLineEdit* target, const QString& text)
    {
        // The box gets the focus first, as it would for a user, so the typed characters go into
        // it.
        target->setFocus();
        for (const QChar character : text) {
            // QTest can only name keys for ASCII; other letters arrive as typed text.
            if (character.unicode() < 0x80)
                QTest::keyClick(target, char(character.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(character), {});
        }
    }
    void typeStudent(const QString& name, const QStringList& scores)
    {
        type(box("txtName"), name);
        // Scores fill the txtExam boxes in order, so a shorter list leaves the later boxes as they
        // were.
        for (int index = 0; index < scores.size(); ++index)
            type(box("txtExam", index), scores[index]);
    }
};

void EnterGradesWindowTest::init()
{
    runtime::show<frmEnterGrades>();
    m_window = &runtime::instance<frmEnterGrades>();
    m_window->activateWindow();
    // Key clicks and focus checks depend on an active window, so a window that never activates
    // fails here rather than later.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

void EnterGradesWindowTest::computeShowsTheLetterAndAppendsOneRecord()
{
    const TemporaryDriveA drive;
    // The recorder exists before the click so that it catches any message the click raises.
    const ErrorRecorder errors;
    typeStudent("Doe, Pat", {"90", "85", "95"});
    click("cmdCompute");

    QCOMPARE(grade()->text(), QStringLiteral("A"));
    // The stored line is exactly one record: each field is in quotes, so the comma inside the name
    // stays part of it, and the line ends with CR LF.
    QCOMPARE(drive.gradesBytes(), QByteArray("\"Doe, Pat\",\"A\"\r\n"));
    QVERIFY(errors.messages().isEmpty());
    // The boxes keep what was typed.
    QCOMPARE(box("txtName")->text(), QStringLiteral("Doe, Pat"));
    QCOMPARE(box("txtExam", 2)->text(), QStringLiteral("95"));
}

void EnterGradesWindowTest::untouchedWindowStoresAnEmptyNameWithE()
{
    const TemporaryDriveA drive;
    // With nothing typed, the computed grade still comes out as a letter and is still stored.
    click("cmdCompute");
    QCOMPARE(grade()->text(), QStringLiteral("E"));
    QCOMPARE(drive.gradesBytes(), QByteArray::fromHex("22222c2245220d0a"));
}

void EnterGradesWindowTest::eachClickAppendsAnotherRecord()
{
    const TemporaryDriveA drive;
    typeStudent(QString::fromUtf8("Zoë"), {"60", "60", "60"});
    click("cmdCompute");
    click("cmdCompute");
    // Two clicks give two identical lines, so each save adds to the file and does not rewrite it.
    QCOMPARE(drive.gradesBytes(), QByteArray("\"Zo\xc3\xab\",\"C\"\r\n\"Zo\xc3\xab\",\"C\"\r\n"));
}

void EnterGradesWindowTest::decimalCommaReadsLikeAPoint_data()
{
    QTest::addColumn<QStringList>("scores");

    // 89.5, 90.5 and 90 make 270 only when both halves are read: 90, then 180, then 270.
    QTest::newRow("points") << QStringList{"89.5", "90.5", "90"};
    QTest::newRow("commas") << QStringList{"89,5", "90,5", "90"};
    // Each box is read on its own, so one student may mix a comma in one score with a point in
    // another.
    QTest::newRow("comma and point") << QStringList{"89,5", "90.5", "90"};
}

void EnterGradesWindowTest::decimalCommaReadsLikeAPoint()
{
    QFETCH(QStringList, scores);
    const TemporaryDriveA drive;
    typeStudent("Ann", scores);
    click("cmdCompute");
    QCOMPARE(grade()->text(), QStringLiteral("A"));
    QCOMPARE(drive.gradesBytes(), QByteArray("\"Ann\",\"A\"\r\n"));
}

void EnterGradesWindowTest::enterInATextBoxDoesNothing()
{
    const TemporaryDriveA drive;
    typeStudent("Ann", {"90", "90", "90"});
    // Return and Enter are both tried, in an exam box and in the name box; neither computes, and
    // the grades file is not even created.
    QTest::keyClick(box("txtExam", 2), Qt::Key_Return);
    QTest::keyClick(box("txtName"), Qt::Key_Enter);
    QCOMPARE(grade()->text(), QString());
    QVERIFY(!QFile::exists(drive.gradesFile()));
}

void EnterGradesWindowTest::clearEmptiesEverythingAndFocusesTheName()
{
    const TemporaryDriveA drive;
    typeStudent("Ann", {"90", "90", "90"});
    click("cmdCompute");
    // The bytes are kept so the test can show that Clear leaves the stored records alone.
    const QByteArray stored = drive.gradesBytes();

    click("cmdClear");
    QCOMPARE(grade()->text(), QString());
    QCOMPARE(box("txtName")->text(), QString());
    for (int index = 0; index <= 2; ++index)
        QCOMPARE(box("txtExam", index)->text(), QString());
    QCOMPARE(QApplication::focusWidget(), box("txtName"));
    QCOMPARE(drive.gradesBytes(), stored);
}

void EnterGradesWindowTest::overflowIsReportedAndNothingIsStored()
{
    const TemporaryDriveA drive;
    const ErrorRecorder errors;
    // 32767 fits on its own, but adding the 1 from the second box passes 32,767, which is why the
    // message names Exam 2.
    typeStudent("Max", {"32767", "1", "0"});
    click("cmdCompute");

    QCOMPARE(errors.messages(),
             QStringList{messageText("scores 32767, 1, 0: the total passes 32,767 at Exam 2")});
    QCOMPARE(grade()->text(), QString());
    QVERIFY(!QFile::exists(drive.gradesFile()));
    QVERIFY(windowExists<frmEnterGrades>());
    QVERIFY(m_window->isVisible());
    // What was typed stays in the box, so the user can correct it after the error.
    QCOMPARE(box("txtExam", 0)->text(), QStringLiteral("32767"));
}

void EnterGradesWindowTest::missingDriveIsReportedAfterTheLetterIsShown()
{
    const TemporaryDriveA drive;
    const QString missing = drive.folder() + "/not-inserted";
    // The drive folder now points to a folder that was never created, so computing still succeeds
    // and only the save fails.
    const ScopedEnvironment notInserted("VANTELLE_DRIVE_A", missing);
    const ErrorRecorder errors;
    typeStudent("Ann", {"90", "90", "90"});
    click("cmdCompute");

    QCOMPARE(grade()->text(), QStringLiteral("A"));
    QCOMPARE(errors.messages(),
             QStringList{messageText("grade saved into a drive A: folder that does not exist")
                             .arg(missing, "A", "Ann")});
    QVERIFY(m_window->isVisible());
}

void EnterGradesWindowTest::appendsAfterALastLineWithoutALineEnd()
{
    // Saved by a text editor that adds no line end after the last line.
    const TemporaryDriveA drive;
    // The file's last line has no line end, and reading Cy back as its own record shows that the
    // append starts on a new line.
    drive.writeGradesBytes("\"Ann\",\"A\"\r\n\"Bo\",\"B\"");
    typeStudent("Cy", {"90", "90", "90"});
    click("cmdCompute");

    using records::GradeRecord;
    QCOMPARE(readAllGrades(), (QList<GradeRecord>{{"Ann", "A"}, {"Bo", "B"}, {"Cy", "A"}}));
}

void EnterGradesWindowTest::unusableGradesFileIsReportedWithinSeconds_data()
{
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QString>("situation"); // the message's row
    QTest::addColumn<int>("fromMilliseconds");
    QTest::addColumn<int>("toMilliseconds");
    // A pipe is refused at once, never waited on; a held file after the three-second wait.
    QTest::newRow("a pipe in its place") << true << "grade saved onto a pipe" << 0 << 1000;
    QTest::newRow("its lock held by another program")
        << false << "grade saved while another program holds the grades file" << 3000 << 4500;
}

void EnterGradesWindowTest::unusableGradesFileIsReportedWithinSeconds()
{
    QFETCH(bool, pipe);
    QFETCH(QString, situation);
    QFETCH(int, fromMilliseconds);
    QFETCH(int, toMilliseconds);
    const TemporaryDriveA drive;
    // The holder is declared outside the branch so that its open file, and the lock on it, last
    // until the end of the test.
    QFile holder(drive.gradesFile());
    if (pipe) {
        // A named pipe takes the place of the grades file, with read and write access for the
        // owner only.
        QCOMPARE(::mkfifo(QFile::encodeName(drive.gradesFile()).constData(), 0600), 0);
    } else {
        QVERIFY(holder.open(QIODevice::WriteOnly));
        // The exclusive flock goes on the holder's own open file, so the program's lock on the
        // grades file conflicts with it.
        QCOMPARE(::flock(holder.handle(), LOCK_EX), 0);
    }
    const ErrorRecorder errors;
    typeStudent("Ann", {"90", "90", "90"});
    QElapsedTimer timer;
    timer.start();
    click("cmdCompute");
    // Only the click is timed, since computing, saving and reporting the error all happen within
    // it.
    const qint64 took = timer.elapsed();

    QCOMPARE(errors.messages(),
             QStringList{messageText(qPrintable(situation)).arg(drive.gradesFile(), "A", "Ann")});
    // Success depends on the case's range: a pipe must fail within 0 to 1000 ms, and a held lock
    // between 3000 and 4500 ms.
    QVERIFY2(took >= fromMilliseconds && took < toMilliseconds, qPrintable(QString::number(took)));
    QVERIFY(m_window->isVisible());
}

QTEST_MAIN(EnterGradesWindowTest)
#include "EnterGradesWindowTest.moc"
