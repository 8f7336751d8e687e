// What a screen reader is told about the windows, read through Qt's accessibility interfaces
// (the same ones the AT-SPI bridge reads): every box named by its label and linked to it, the
// exam frame a named group, the grade linked to its caption and named by its letter, and the
// cover picture described. ScreenReaderTest hears the same through the real AT-SPI bus.

#include "runtime/forms/WindowRegistry.h"
#include "startup/StartUp.h"
#include "tests/support/TemporaryDriveA.h"
#include "tests/support/WindowTesting.h"
#include "windows/frmCover.h"
#include "windows/frmEnterGrades.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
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

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startup::configureApplication(); }
    void cleanup() { unloadAndDestroyAllWindows(); }

    void boxesAreNamedByTheirLabels_data();
    void boxesAreNamedByTheirLabels();
    void examFrameIsANamedGroupWithoutACaption();
    void gradeIsLabelledGradeAndNamedByItsLetter();
    void coverPictureIsDescribed();
};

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

void AccessibilityTest::coverPictureIsDescribed()
{
    QWidget* picture = runtime::instance<frmCover>().control("Image1");
    const QString description = accessible(picture)->text(QAccessible::Description);
    QVERIFY2(description.contains(u"mountain"), qPrintable(description));
    // Read out as the picture's name, as screen readers read pictures.
    QCOMPARE(accessible(picture)->text(QAccessible::Name), description);
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
