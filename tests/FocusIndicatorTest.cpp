// The focus can be seen on every control from the window's first frame and after each Tab: the
// focused control's outline is at least two pixels thick, at a contrast of at least 3:1 against
// the same pixels when it does not have the focus, on all four sides; and on a button nothing
// but that outline changes, so its caption is never covered. Measured on the real windows'
// pixels, grabbed as they are drawn.

#include "runtime/forms/WindowRegistry.h"
#include "startup/StartUp.h"
#include "tests/support/TemporaryDriveA.h"
#include "tests/support/WindowTesting.h"
#include "windows/frmEnterGrades.h"
#include "windows/frmMain.h"

#include <QImage>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

namespace {

// WCAG's relative luminance of an sRGB colour, and the contrast ratio of two colours.
double luminance(QRgb color)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(color)) + 0.7152 * channel(qGreen(color)) +
           0.0722 * channel(qBlue(color));
}

double contrast(QRgb first, QRgb second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

constexpr double leastContrast = 3.0;
constexpr int leastThickness = 2;

// How thick the focus outline is where a line drawn inward from the control's edge crosses it:
// the run of pixels, starting at the edge or the pixel next to it, whose contrast between the
// focused and the unfocused picture is at least 3:1.
int thicknessAlong(const QImage& focused, const QImage& unfocused, QPoint edge, QPoint inward)
{
    int start = 0;
    while (start < 2 && contrast(focused.pixel(edge + start * inward),
                                 unfocused.pixel(edge + start * inward)) < leastContrast)
        ++start;
    int thickness = 0;
    for (QPoint point = edge + start * inward;
         focused.rect().contains(point) &&
         contrast(focused.pixel(point), unfocused.pixel(point)) >= leastContrast;
         point += inward)
        ++thickness;
    return thickness;
}

// The thinnest the outline is at a quarter, half and three quarters along each side.
int thinnestOutline(const QImage& focused, const QImage& unfocused)
{
    const QRect area = focused.rect();
    int thinnest = std::max(area.width(), area.height());
    for (const double along : {0.25, 0.5, 0.75}) {
        const int x = int(area.width() * along);
        const int y = int(area.height() * along);
        for (const auto& [edge, inward] : {std::pair{QPoint(x, 0), QPoint(0, 1)},
                                           std::pair{QPoint(x, area.bottom()), QPoint(0, -1)},
                                           std::pair{QPoint(0, y), QPoint(1, 0)},
                                           std::pair{QPoint(area.right(), y), QPoint(-1, 0)}})
            thinnest = std::min(thinnest, thicknessAlong(focused, unfocused, edge, inward));
    }
    return thinnest;
}

// Pixels further than `margin` from the edge that the focus changes.
int changedInside(const QImage& focused, const QImage& unfocused, int margin)
{
    int changed = 0;
    const QRect inside = focused.rect().adjusted(margin, margin, -margin, -margin);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            changed += focused.pixel(x, y) != unfocused.pixel(x, y);
    }
    return changed;
}

// A control by its name as the definitions write it, "txtName" or "txtExam(1)".
QWidget* controlNamed(const runtime::Window& window, const QString& name)
{
    static const QRegularExpression indexed(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    const QRegularExpressionMatch match = indexed.match(name);
    return match.hasMatch() ? window.control(match.captured(1), match.captured(2).toInt())
                            : window.control(name);
}

runtime::Window& open(const QString& form)
{
    if (form == u"frmMain") {
        runtime::show<frmMain>();
        return runtime::instance<frmMain>();
    }
    runtime::show<frmEnterGrades>();
    return runtime::instance<frmEnterGrades>();
}

} // namespace

class FocusIndicatorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startup::configureApplication(); }
    void cleanup() { unloadAndDestroyAllWindows(); }

    void focusIsSeenOnEveryControl_data();
    void focusIsSeenOnEveryControl();
};

void FocusIndicatorTest::focusIsSeenOnEveryControl_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("tabOrder");

    QTest::newRow("menu") << "frmMain" << QStringList{"cmdEnterGrades", "cmdReport", "cmdExit"};
    QTest::newRow("grade entry") << "frmEnterGrades"
                                 << QStringList{"txtName",    "txtExam(0)", "txtExam(1)",
                                                "txtExam(2)", "cmdCompute", "cmdClear",
                                                "cmdBack"};
}

void FocusIndicatorTest::focusIsSeenOnEveryControl()
{
    QFETCH(QString, form);
    QFETCH(QStringList, tabOrder);
    const TemporaryDriveA drive;

    // The window as it is first drawn, before anything activates it; then once after each Tab,
    // round to the first control again.
    runtime::Window& window = open(form);
    QList<QImage> pictures{window.grab().toImage()};
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (qsizetype step = 1; step <= tabOrder.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 controlNamed(window, tabOrder[step % tabOrder.size()]));
        pictures.append(window.grab().toImage());
    }

    for (qsizetype index = 0; index < tabOrder.size(); ++index) {
        QWidget* control = controlNamed(window, tabOrder[index]);
        const QRect place(control->mapTo(&window, QPoint(0, 0)), control->size());
        // Focused in the picture of its turn (the first control: as the window opens), not in the
        // next one.
        const QImage focused = pictures[index].copy(place);
        const QImage unfocused = pictures[index + 1].copy(place);
        const QString when = index == 0 ? QStringLiteral("as the window opens")
                                        : QStringLiteral("after %1 Tab").arg(index);
        const int thickness = thinnestOutline(focused, unfocused);
        QVERIFY2(thickness >= leastThickness,
                 qPrintable(QStringLiteral("%1 %2: the focus outline is %3 pixels thick at a "
                                           "contrast of 3:1, at its thinnest")
                                .arg(tabOrder[index], when)
                                .arg(thickness)));
        if (qobject_cast<QPushButton*>(control)) {
            QCOMPARE(changedInside(focused, unfocused, leastThickness + 1), 0);
        }
    }
}

QTEST_MAIN(FocusIndicatorTest)
#include "FocusIndicatorTest.moc"
