// The three windows against their designs: sizes and places in twips (15 to a pixel), captions,
// colours, tab order and first focus, and every caption fully visible in its control.

#include "runtime/forms/WindowRegistry.h"
#include "startup/StartUp.h"
#include "tests/support/WindowTesting.h"
#include "windows/frmCover.h"
#include "windows/frmEnterGrades.h"
#include "windows/frmMain.h"

#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

namespace {

// Any form name other than the first two falls through to frmEnterGrades, so a mistyped name in a
// data row loads the grade-entry window rather than failing here.
runtime::Window& loadWindow(const QString& form)
{
    if (form == u"frmCover")
        return runtime::instance<frmCover>();
    if (form == u"frmMain")
        return runtime::instance<frmMain>();
    return runtime::instance<frmEnterGrades>();
}

// Integer division drops the remainder, so design sizes that are not multiples of 15 round down;
// for example, 1215 x 495 twips becomes 81 x 33 pixels, and 4440 twips becomes x = 296.
QRect fromTwips(int left, int top, int width, int height)
{
    return {left / 15, top / 15, width / 15, height / 15};
}

} // namespace

// QtTest runs the private slots in declaration order, and each slot ending in _data supplies the
// rows for the test slot of the same name.
class WindowLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startup::configureApplication(); }
    // Qt calls cleanup after every data row of every test function, so each row loads its window
    // anew through loadWindow.
    void cleanup() { unloadAndDestroyAllWindows(); }

    void windowsHaveTheirCaptionAndClientSize_data();
    void windowsHaveTheirCaptionAndClientSize();
    void controlsSitWhereDesigned_data();
    void controlsSitWhereDesigned();
    void everyCaptionFitsItsControl_data();
    void everyCaptionFitsItsControl();
    void tabVisitsControlsInDesignOrder_data();
    void tabVisitsControlsInDesignOrder();
    void menuIsCyan();
    void gradeLabelHasAFixedSingleBorder();
    void noButtonIsADefaultButton();
    void coverShowsThePhotographUnscaledFromTheTopLeft();
    void coverPhotographIsABaselineJpegBuiltIn();
};

void WindowLayoutTest::windowsHaveTheirCaptionAndClientSize_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("clientSize");

    // 8475 x 5340 twips is 565 x 356 pixels; the menu's 6435 x 1650 is 429 x 110, and grade
    // entry's 6675 x 3780 is 445 x 252.
    QTest::newRow("cover") << "frmCover"
                           << "Quenmoor Course Vantelle" << QSize(8475 / 15, 5340 / 15);
    QTest::newRow("menu") << "frmMain"
                          << "Quenmoor Vantelle Home Page" << QSize(6435 / 15, 1650 / 15);
    QTest::newRow("grade entry") << "frmEnterGrades"
                                 << "Quenmoor Course Vantelle" << QSize(6675 / 15, 3780 / 15);
}

void WindowLayoutTest::windowsHaveTheirCaptionAndClientSize()
{
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(QSize, clientSize);

    runtime::Window& window = loadWindow(form);
    window.show();
    // The size is read only after the window is exposed, so it is the size the shown window really
    // has.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(window.size(), clientSize);
    // A minimum and maximum both equal to the size mean the window cannot be resized.
    QCOMPARE(window.minimumSize(), clientSize);
    QCOMPARE(window.maximumSize(), clientSize);
}

void WindowLayoutTest::controlsSitWhereDesigned_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("container");

    // The tag is "form.name" for a single control and "form.name(index)" for a member of an
    // indexed set, e.g. "frmEnterGrades.txtExam(2)"; an index of -1 marks a control that is not
    // part of a set.
    const auto row = [](const char* form, const char* name, int index, const char* kind,
                        const char* text, QRect place, const char* container) {
        const QString tag = index < 0 ? QStringLiteral("%1.%2").arg(form, name)
                                      : QStringLiteral("%1.%2(%3)").arg(form, name).arg(index);
        QTest::newRow(qPrintable(tag)) << QString(form) << QString(name) << index << QString(kind)
                                       << QString(text) << place << QString(container);
    };

    // clang-format off
    row("frmCover", "Image1", -1, "QLabel", "", fromTwips(0, 0, 12000, 9480), "frmCover");

    row("frmMain", "cmdEnterGrades", -1, "QPushButton", "Enter Grades", fromTwips(720, 480, 1215, 495), "frmMain");
    row("frmMain", "cmdReport", -1, "QPushButton", "Grade Report", fromTwips(2640, 480, 1215, 495), "frmMain");
    row("frmMain", "cmdExit", -1, "QPushButton", "Exit", fromTwips(4440, 480, 1215, 495), "frmMain");

    row("frmEnterGrades", "cmdBack", -1, "QPushButton", "Main Page", fromTwips(4680, 2520, 1215, 495), "frmEnterGrades");
    row("frmEnterGrades", "cmdClear", -1, "QPushButton", "Clear", fromTwips(2760, 2520, 1215, 495), "frmEnterGrades");
    row("frmEnterGrades", "cmdCompute", -1, "QPushButton", "Compute Grade", fromTwips(960, 2520, 1215, 495), "frmEnterGrades");
    row("frmEnterGrades", "txtName", -1, "QLineEdit", "", fromTwips(360, 480, 1935, 495), "frmEnterGrades");
    row("frmEnterGrades", "Frame1", -1, "QGroupBox", "", fromTwips(2760, 240, 3255, 1575), "frmEnterGrades");
    // The exam boxes and their labels are placed relative to Frame1, not the window, so their
    // coordinates are inside the group box.
    row("frmEnterGrades", "txtExam", 2, "QLineEdit", "", fromTwips(2280, 720, 735, 495), "Frame1");
    row("frmEnterGrades", "txtExam", 1, "QLineEdit", "", fromTwips(1320, 720, 735, 495), "Frame1");
    row("frmEnterGrades", "txtExam", 0, "QLineEdit", "", fromTwips(240, 720, 735, 495), "Frame1");
    row("frmEnterGrades", "Label1", 2, "QLabel", "Exam 3", fromTwips(2280, 480, 615, 255), "Frame1");
    row("frmEnterGrades", "Label1", 1, "QLabel", "Exam 2", fromTwips(1320, 480, 615, 255), "Frame1");
    row("frmEnterGrades", "Label1", 0, "QLabel", "Exam 1", fromTwips(240, 480, 615, 255), "Frame1");
    row("frmEnterGrades", "Label3", -1, "QLabel", "Grade", fromTwips(360, 1200, 1215, 255), "frmEnterGrades");
    row("frmEnterGrades", "lblGrade", -1, "QLabel", "", fromTwips(360, 1440, 1215, 375), "frmEnterGrades");
    row("frmEnterGrades", "Label2", -1, "QLabel", "Student Name", fromTwips(360, 240, 1215, 255), "frmEnterGrades");
    // clang-format on
}

void WindowLayoutTest::controlsSitWhereDesigned()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QFETCH(QString, container);

    // The window is not shown here, so the geometry checked is the one the control holds straight
    // after loading.
    QWidget* control = loadWindow(form).control(name, index);
    QVERIFY2(control, "no such control");
    QCOMPARE(control->metaObject()->className(), kind);
    QCOMPARE(control->geometry(), place);
    // A parent with no object name is named by its class, so a container is identified either by
    // its object name or by its form class name, as in "frmCover".
    const QString parentName =
        control->parentWidget()->objectName().isEmpty()
            ? QString::fromLatin1(control->parentWidget()->metaObject()->className())
            : control->parentWidget()->objectName();
    QCOMPARE(parentName, container);
    // Only the four listed kinds have their text compared: the group box by its title, which is
    // expected to be empty for Frame1.
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), text);
    else if (auto* box = qobject_cast<QLineEdit*>(control))
        QCOMPARE(box->text(), text);
    else if (auto* frame = qobject_cast<QGroupBox*>(control))
        QCOMPARE(frame->title(), text);
}

void WindowLayoutTest::everyCaptionFitsItsControl_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");

    // These rows are tagged by the bare control name, unlike controlsSitWhereDesigned, because
    // only frmMain and frmEnterGrades captions are checked. Text boxes and Image1 have no caption
    // to fit.
    for (const char* button : {"cmdEnterGrades", "cmdReport", "cmdExit"})
        QTest::newRow(button) << "frmMain" << button << -1;
    for (const char* name : {"cmdBack", "cmdClear", "cmdCompute", "Label2", "Label3"})
        QTest::newRow(name) << "frmEnterGrades" << name << -1;
    // Indices 0 to 2 give the three Label1 rows, tagged Label1(0) to Label1(2).
    for (int index = 0; index <= 2; ++index)
        QTest::newRow(qPrintable(QStringLiteral("Label1(%1)").arg(index))) << "frmEnterGrades"
                                                                           << "Label1" << index;
}

void WindowLayoutTest::everyCaptionFitsItsControl()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(int, index);

    QWidget* control = loadWindow(form).control(name, index);
    QVERIFY(control);
    // The windows' font must really be there; a fallback face would be measured otherwise.
    QCOMPARE(QFontInfo(control->font()).family(), QStringLiteral("Liberation Sans"));

    // The metrics come from the control's own font, the same one the family check above has just
    // confirmed.
    const QFontMetrics metrics(control->font());
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        // The style's contents rectangle for a push button excludes its bevel, so the caption is
        // measured against the space the style actually leaves for text. For example, an
        // 81-pixel-wide button leaves less than 81 pixels.
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        // TextShowMnemonic makes an "&" prefix count as an underline rather than a visible
        // character, matching how the button draws its text.
        const QSize text = metrics.size(Qt::TextShowMnemonic, button->text());
        // At least two pixels clear on each side, so the caption never touches the frame.
        QVERIFY2(text.width() + 4 <= contents.width() && text.height() <= contents.height(),
                 qPrintable(QStringLiteral("%1 is %2 x %3 in %4 x %5")
                                .arg(button->text())
                                .arg(text.width())
                                .arg(text.height())
                                .arg(contents.width())
                                .arg(contents.height())));
    } else {
        // Every row that is not a button must be a QLabel; any other kind fails here instead of
        // being skipped.
        auto* label = qobject_cast<QLabel*>(control);
        QVERIFY(label);
        // contentsRect excludes the label's frame, so a bordered label must fit its caption inside
        // the border.
        const QSize text = metrics.size(0, label->text());
        QVERIFY2(text.width() <= label->contentsRect().width() &&
                     text.height() <= label->contentsRect().height(),
                 qPrintable(QStringLiteral("%1 is %2 x %3 in %4 x %5")
                                .arg(label->text())
                                .arg(text.width())
                                .arg(text.height())
                                .arg(label->contentsRect().width())
                                .arg(label->contentsRect().height())));
    }
}

void WindowLayoutTest::tabVisitsControlsInDesignOrder_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("order");

    // The list starts with the control focused on opening and ends with the one reached after
    // wrapping around. The four menu entries mean three Tab presses, returning to cmdEnterGrades.
    QTest::newRow("menu") << "frmMain"
                          << QStringList{"cmdEnterGrades", "cmdReport", "cmdExit",
                                         "cmdEnterGrades"};
    QTest::newRow("grade entry") << "frmEnterGrades"
                                 << QStringList{"txtName",    "txtExam(0)", "txtExam(1)",
                                                "txtExam(2)", "cmdCompute", "cmdClear",
                                                "cmdBack",    "txtName"};
}

void WindowLayoutTest::tabVisitsControlsInDesignOrder()
{
    QFETCH(QString, form);
    QFETCH(QStringList, order);

    runtime::Window& window = loadWindow(form);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Members of an indexed set are named from their "index" property as "txtExam(1)", matching
    // the order lists. "(none)" keeps the comparison readable when nothing has focus.
    const auto focusName = [] {
        QWidget* focus = QApplication::focusWidget();
        if (!focus)
            return QStringLiteral("(none)");
        const QVariant index = focus->property("index");
        return index.isValid()
                   ? QStringLiteral("%1(%2)").arg(focus->objectName()).arg(index.toInt())
                   : focus->objectName();
    };
    // The first entry is taken before any key press, so it checks which control gets focus first.
    QStringList visited{focusName()};
    // Starting at step 1 presses Tab order.size() - 1 times, one fewer than the entries.
    for (int step = 1; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(focusName());
    }
    QCOMPARE(visited, order);
}

void WindowLayoutTest::menuIsCyan()
{
    frmMain& menu = runtime::instance<frmMain>();
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Both sample points miss the buttons, which span y 32 to 65 from x 48. The point (214, 5)
    // lies above them and (5, 105) lies below and to their left, so only the window's background
    // colour is read.
    const QImage image = menu.grab().toImage();
    QCOMPARE(image.pixelColor(image.width() / 2, 5), QColor(0, 255, 255));
    QCOMPARE(image.pixelColor(5, image.height() - 5), QColor(0, 255, 255));
}

void WindowLayoutTest::gradeLabelHasAFixedSingleBorder()
{
    auto* grade = runtime::instance<frmEnterGrades>().control<QLabel>("lblGrade");
    // A Box shape with a Plain shadow and a line width of 1 draws a single flat line around the
    // label.
    QCOMPARE(grade->frameShape(), QFrame::Box);
    QCOMPARE(grade->frameShadow(), QFrame::Plain);
    QCOMPARE(grade->lineWidth(), 1);
}

void WindowLayoutTest::noButtonIsADefaultButton()
{
    // findChildren searches at any depth, so buttons inside frames are covered too. Both flags are
    // checked because either can make a button the one Enter presses.
    for (QPushButton* button : runtime::instance<frmEnterGrades>().findChildren<QPushButton*>()) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    for (QPushButton* button : runtime::instance<frmMain>().findChildren<QPushButton*>()) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void WindowLayoutTest::coverShowsThePhotographUnscaledFromTheTopLeft()
{
    frmCover& cover = runtime::instance<frmCover>();
    auto* image = cover.control<QLabel>("Image1");
    // Unscaled contents aligned top-left draw the pixmap at its natural size from the label's
    // corner, so the window clips the photograph instead of shrinking it.
    QVERIFY(!image->hasScaledContents());
    QCOMPARE(image->alignment(), Qt::AlignLeft | Qt::AlignTop);

    cover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    // The window shows the photograph's top-left 565 x 356 pixels, exactly as they are: as Qt's
    // own JPEG reader decodes the carried picture.
    const QImage shown = cover.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Both images are converted to RGB32 because QImage equality also compares formats; only
    // pixels should decide the result.
    const QImage photograph =
        QImage(QStringLiteral(":/assets/cover.jpg")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(photograph.size(), QSize(800, 600));
    QCOMPARE(shown.size(), QSize(565, 356));
    // With an 800 x 600 photograph and a 565 x 356 window, the window's grab must equal the
    // photograph's top-left 565 x 356 copy pixel for pixel.
    QCOMPARE(shown, photograph.copy(0, 0, 565, 356));
    // Only that part is kept: nothing else of it can ever be seen.
    QCOMPARE(image->pixmap().size(), QSize(565, 356));
}

void WindowLayoutTest::coverPhotographIsABaselineJpegBuiltIn()
{
    QFile resource(QStringLiteral(":/assets/cover.jpg"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    const QByteArray jpeg = resource.readAll();
    // A JPEG opens with the start-of-image marker FF D8, here followed directly by the APP0 marker
    // FF E0.
    QVERIFY(jpeg.startsWith("\xFF\xD8\xFF\xE0"));
    // The identifier sits at offset 6, after the two markers and APP0's two-byte length. The
    // explicit length 5 keeps the trailing NUL, which a plain literal would drop.
    QCOMPARE(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
    // FF C0 is the baseline start-of-frame marker and FF C2 the progressive one, so the file must
    // contain the first and not the second.
    QVERIFY2(jpeg.contains("\xFF\xC0"), "no baseline frame header");
    QVERIFY2(!jpeg.contains("\xFF\xC2"), "progressive JPEG");
}

// QTEST_MAIN creates a QApplication, which is needed to show the windows and send them key clicks.
QTEST_MAIN(WindowLayoutTest)
#include "WindowLayoutTest.moc"
