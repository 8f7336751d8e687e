// The windows by keyboard alone: Tab between the controls, Return or keypad Enter on the focused
// button presses it, from the menu through a whole grade and back.

#include "runtime/forms/WindowRegistry.h"
#include "startup/StartUp.h"
#include "tests/support/TemporaryDriveA.h"
#include "tests/support/WindowTesting.h"
#include "windows/frmEnterGrades.h"
#include "windows/frmMain.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Keys go where the user's keys go: to whichever control has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    destroyUnloadedWindows();
}

void type(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

bool activate(QWidget& window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startup::configureApplication(); }
    void cleanup() { unloadAndDestroyAllWindows(); }

    void wholeGradeByKeyboardAlone_data();
    void wholeGradeByKeyboardAlone();
    void heldReturnPressesOnce();
};

void KeyboardTest::wholeGradeByKeyboardAlone_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("Return") << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void KeyboardTest::wholeGradeByKeyboardAlone()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    const TemporaryDriveA drive;

    runtime::show<frmMain>();
    QVERIFY(activate(runtime::instance<frmMain>()));
    press(key, modifiers); // Enter Grades, where the menu's focus starts
    QVERIFY(!windowExists<frmMain>());
    frmEnterGrades& entry = runtime::instance<frmEnterGrades>();
    QVERIFY(activate(entry));

    type("Doe, Pat");
    for (const char* score : {"90", "85", "95"}) {
        press(Qt::Key_Tab);
        type(score);
    }
    press(Qt::Key_Tab);
    press(key, modifiers); // Compute Grade
    auto* grade = entry.control<QLabel>("lblGrade");
    QCOMPARE(grade->text(), QStringLiteral("A"));
    QCOMPARE(drive.gradesBytes(), QByteArray("\"Doe, Pat\",\"A\"\r\n"));

    press(Qt::Key_Tab);
    press(key, modifiers); // Clear
    QCOMPARE(grade->text(), QString());
    QCOMPARE(QApplication::focusWidget(), entry.control("txtName"));

    for (int step = 1; step <= 6; ++step) // the name, three scores, Compute Grade, Clear
        press(Qt::Key_Tab);
    press(key, modifiers); // Main Page
    QVERIFY(!windowExists<frmEnterGrades>());
    QCOMPARE(visibleWindows(), QList<QWidget*>{&runtime::instance<frmMain>()});
    QCOMPARE(drive.gradesBytes(), QByteArray("\"Doe, Pat\",\"A\"\r\n"));
}

void KeyboardTest::heldReturnPressesOnce()
{
    const TemporaryDriveA drive;
    runtime::show<frmEnterGrades>();
    frmEnterGrades& entry = runtime::instance<frmEnterGrades>();
    QVERIFY(activate(entry));
    auto* compute = entry.control<QPushButton>("cmdCompute");
    compute->setFocus();

    // The keyboard repeats a held key: one press, then repeats, then one release.
    for (const bool repeat : {false, true, true}) {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(compute, &held);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(compute, &release);

    QCOMPARE(drive.gradesBytes(), QByteArray("\"\",\"E\"\r\n"));
}

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
