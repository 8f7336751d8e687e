// What a screen reader is told about the windows, read through Qt's accessibility interfaces
// and events (the same ones the AT-SPI bridge passes on): every window a frame named by its
// caption, every box named by its label and linked to it, the exam frame a named group, the
// grade linked to its caption, named by its letter and announced once as it changes, the
// cover picture described and focused, and no caret move that makes a screen reader skip a
// box's focus. ScreenReaderTest hears the same through the real AT-SPI bus, OrcaSpeechTest
// through Orca itself.

#include "runtime/forms/WindowRegistry.h"
#include "startup/StartUp.h"
#include "tests/support/TemporaryDriveA.h"
#include "tests/support/WindowTesting.h"
#include "windows/frmCover.h"
#include "windows/frmEnterGrades.h"
#include "windows/frmMain.h"

#include <QAccessible>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QAccessibleInterface* accessible(QObject* control)
{
    return QAccessible::queryAccessibleInterface(control);
}

// The controls whose labels name this one.
QList<QObject*> labelledBy(QObject* control)
{
    QList<QObject*> labels;
    for (const auto& [label, relation] : accessible(control)->relations(QAccessible::Label))
        labels.append(label->object());
    return labels;
}

runtime::Window& windowNamed(const QString& name)
{
    if (name == u"frmCover")
        return runtime::instance<frmCover>();
    if (name == u"frmMain")
        return runtime::instance<frmMain>();
    return runtime::instance<frmEnterGrades>();
}

// The window's notification: the control a screen reader speaks as it becomes showing.
QWidget* notificationOf(QWidget& window)
{
    QWidget* found = nullptr;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (accessible(child)->role() == QAccessible::Notification) {
            if (found)
                qFatal("The window has more than one notification.");
            found = child;
        }
    }
    return found;
}

// Counts the times a control becomes shown, as each showing is an accessibility event.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(QWidget* control) { control->installEventFilter(this); }
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// A box's focus and caret moves, in the order screen readers are told of them. A box tells of
// a caret move at the moment it signals it (the offscreen platform has no screen reader to
// tell); the focus is told once the box has taken it, as the application signals the change.
class FocusAndCaret : public QObject {
public:
    explicit FocusAndCaret(QLineEdit* box)
    {
        connect(box, &QLineEdit::cursorPositionChanged, this,
                [this] { m_order.append(QStringLiteral("caret move")); });
        connect(qApp, &QApplication::focusChanged, this, [this, box](QWidget*, QWidget* now) {
            if (now == box)
                m_order.append(QStringLiteral("focus"));
        });
    }
    const QStringList& order() const { return m_order; }

private:
    QStringList m_order;
};

bool activate(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startup::configureApplication(); }
    void cleanup() { unloadAndDestroyAllWindows(); }

    void windowsAreFramesNamedByTheirCaptions_data();
    void windowsAreFramesNamedByTheirCaptions();
    void boxesAreNamedByTheirLabels_data();
    void boxesAreNamedByTheirLabels();
    void examFrameIsANamedGroupWithoutACaption();
    void gradeIsLabelledGradeAndNamedByItsLetter();
    void newGradeIsAnnouncedOnceAndWithdrawnOnClear();
    void announcingDrawsNothing();
    void focusReachesABoxBeforeAnyCaretMove_data();
    void focusReachesABoxBeforeAnyCaretMove();
    void coverPictureIsDescribed();
};

void AccessibilityTest::windowsAreFramesNamedByTheirCaptions_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");

    QTest::newRow("cover") << "frmCover"
                           << "Quenmoor Course Vantelle";
    QTest::newRow("menu") << "frmMain"
                          << "Quenmoor Vantelle Home Page";
    QTest::newRow("grade entry") << "frmEnterGrades"
                                 << "Quenmoor Course Vantelle";
}

void AccessibilityTest::windowsAreFramesNamedByTheirCaptions()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);

    runtime::Window& shown = windowNamed(window);
    QCOMPARE(accessible(&shown)->role(), QAccessible::Window);
    QCOMPARE(accessible(&shown)->text(QAccessible::Name), caption);
}

void AccessibilityTest::boxesAreNamedByTheirLabels_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("boxIndex");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("labelIndex");
    QTest::addColumn<QString>("name");

    QTest::newRow("txtName") << "txtName" << -1 << "Label2" << -1 << "Student Name";
    QTest::newRow("txtExam(0)") << "txtExam" << 0 << "Label1" << 0 << "Exam 1";
    QTest::newRow("txtExam(1)") << "txtExam" << 1 << "Label1" << 1 << "Exam 2";
    QTest::newRow("txtExam(2)") << "txtExam" << 2 << "Label1" << 2 << "Exam 3";
}

void AccessibilityTest::boxesAreNamedByTheirLabels()
{
    QFETCH(QString, box);
    QFETCH(int, boxIndex);
    QFETCH(QString, label);
    QFETCH(int, labelIndex);
    QFETCH(QString, name);

    frmEnterGrades& entry = runtime::instance<frmEnterGrades>();
    QWidget* control = entry.control(box, boxIndex);
    QCOMPARE(accessible(control)->role(), QAccessible::EditableText);
    QCOMPARE(accessible(control)->text(QAccessible::Name), name);
    QCOMPARE(labelledBy(control), QList<QObject*>{entry.control(label, labelIndex)});
}

void AccessibilityTest::examFrameIsANamedGroupWithoutACaption()
{
    auto* frame = runtime::instance<frmEnterGrades>().control<QGroupBox>("Frame1");
    QCOMPARE(accessible(frame)->role(), QAccessible::Grouping);
    QCOMPARE(accessible(frame)->text(QAccessible::Name), QStringLiteral("Exam scores"));
    QCOMPARE(frame->title(), QString());
}

void AccessibilityTest::gradeIsLabelledGradeAndNamedByItsLetter()
{
    const TemporaryDriveA drive;
    runtime::show<frmEnterGrades>();
    frmEnterGrades& entry = runtime::instance<frmEnterGrades>();
    auto* grade = entry.control<QLabel>("lblGrade");
    const QList<QObject*> labels = labelledBy(grade);
    QCOMPARE(labels, QList<QObject*>{entry.control("Label3")});
    QCOMPARE(accessible(labels.first())->text(QAccessible::Name), QStringLiteral("Grade"));
    // Empty, the grade takes its caption's name; showing a letter, it is named by the letter.
    QCOMPARE(accessible(grade)->text(QAccessible::Name), QStringLiteral("Grade"));

    QTest::mouseClick(entry.control<QPushButton>("cmdCompute"), Qt::LeftButton);
    QCOMPARE(accessible(grade)->text(QAccessible::Name), QStringLiteral("E"));
    QTest::mouseClick(entry.control<QPushButton>("cmdClear"), Qt::LeftButton);
    QCOMPARE(accessible(grade)->text(QAccessible::Name), QStringLiteral("Grade"));
}

void AccessibilityTest::newGradeIsAnnouncedOnceAndWithdrawnOnClear()
{
    const TemporaryDriveA drive;
    frmEnterGrades& entry = runtime::instance<frmEnterGrades>();
    QVERIFY(activate(entry));
    auto* compute = entry.control<QPushButton>("cmdCompute");
    for (int index = 0; index <= 2; ++index)
        entry.control<QLineEdit>("txtExam", index)->setText(QStringLiteral("90"));
    QWidget* notification = notificationOf(entry);
    QVERIFY(notification);
    // Not shown with the window: a screen reader would say it as the window opens.
    QVERIFY(accessible(notification)->state().invisible);
    const ShowCounter showings(notification);

    QTest::mouseClick(compute, Qt::LeftButton);
    QCOMPARE(showings.count(), 1);
    QVERIFY(!accessible(notification)->state().invisible);
    QCOMPARE(accessible(notification)->text(QAccessible::Name), QStringLiteral("Grade A"));
    // The same grade again is news again.
    QTest::mouseClick(compute, Qt::LeftButton);
    QCOMPARE(showings.count(), 2);

    QTest::mouseClick(entry.control<QPushButton>("cmdClear"), Qt::LeftButton);
    QCOMPARE(showings.count(), 2);
    // Nothing is left for a later reading of the window to find.
    QVERIFY(accessible(notification)->state().invisible);
    QCOMPARE(accessible(notification)->text(QAccessible::Name), QString());
    // Empty boxes count 0: the next Compute Grade announces an E.
    QTest::mouseClick(compute, Qt::LeftButton);
    QCOMPARE(showings.count(), 3);
    QCOMPARE(accessible(notification)->text(QAccessible::Name), QStringLiteral("Grade E"));
}

void AccessibilityTest::announcingDrawsNothing()
{
    const TemporaryDriveA drive;
    frmEnterGrades& entry = runtime::instance<frmEnterGrades>();
    QVERIFY(activate(entry));
    QTest::mouseClick(entry.control<QPushButton>("cmdCompute"), Qt::LeftButton);
    QWidget* notification = notificationOf(entry);
    QVERIFY(notification->isVisible());
    const QImage announced = entry.grab().toImage();

    notification->hide();
    QCOMPARE(entry.grab().toImage(), announced);
    QVERIFY(notification->geometry().isEmpty());
}

void AccessibilityTest::focusReachesABoxBeforeAnyCaretMove_data()
{
    // A caret move reported for a box before its focus makes a screen reader treat the focus
    // as already announced, and say nothing about the box.
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("boxIndex");
    QTest::addColumn<QString>("button");

    QTest::newRow("first Tab into Exam 1") << "txtExam" << 0 << "";
    QTest::newRow("Clear back to Student Name") << "txtName" << -1 << "cmdClear";
}

void AccessibilityTest::focusReachesABoxBeforeAnyCaretMove()
{
    QFETCH(QString, box);
    QFETCH(int, boxIndex);
    QFETCH(QString, button);
    const TemporaryDriveA drive;
    frmEnterGrades& entry = runtime::instance<frmEnterGrades>();
    QVERIFY(activate(entry));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ada Lovelace"));
    if (!button.isEmpty()) {
        for (int index = 0; index <= 2; ++index) {
            press(Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("90"));
        }
        entry.control(button)->setFocus();
    }
    auto* target = entry.control<QLineEdit>(box, boxIndex);

    const FocusAndCaret reported(target);
    press(button.isEmpty() ? Qt::Key_Tab : Qt::Key_Space);
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(!reported.order().isEmpty());
    QCOMPARE(reported.order().first(), QStringLiteral("focus"));
}

void AccessibilityTest::coverPictureIsDescribed()
{
    QWidget* picture = runtime::instance<frmCover>().control("Image1");
    const QString description = accessible(picture)->text(QAccessible::Description);
    QVERIFY2(description.contains(u"mountain"), qPrintable(description));
    // Read out as the picture's name, as screen readers read pictures.
    QCOMPARE(accessible(picture)->text(QAccessible::Name), description);
    // The cover's focus is on the picture, so a screen reader reads it as the cover opens.
    QCOMPARE(runtime::instance<frmCover>().focusWidget(), picture);
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
