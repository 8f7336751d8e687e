// Moving between the windows: the cover's single tick, menu and grade entry back and forth,
// closing by the frame, and Exit.

#include "runtime/forms/WindowRegistry.h"
#include "startup/StartUp.h"
#include "tests/support/TemporaryDriveA.h"
#include "tests/support/WindowTesting.h"
#include "windows/frmCover.h"
#include "windows/frmEnterGrades.h"
#include "windows/frmMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Destroying the windows the click unloaded lets windowExists report the state right after the
// click.
void click(runtime::Window& window, const char* button)
{
    QTest::mouseClick(window.control<QPushButton>(button), Qt::LeftButton);
    destroyUnloadedWindows();
}

} // namespace

class MenuAndCoverWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { startup::configureApplication(); }
    // Each test starts with no windows, whatever the test before it left loaded.
    void cleanup() { unloadAndDestroyAllWindows(); }

    void coverGivesWayToTheMenuOnItsTick();
    void clicksOnTheCoverDoNothing();
    void menuAndGradeEntryAlternateStartingFresh();
    void menuOpensWithFocusOnEnterGrades();
    void reloadedMenuLooksTheSameToTheStyleCache();
    void closingTheLastWindowByItsFrameEndsTheProgram();
    void exitEndsTheProgram();
};

// The cover's Timer1 runs at 4000 ms from the moment the cover is shown, and no menu exists until
// it fires.
void MenuAndCoverWindowTest::coverGivesWayToTheMenuOnItsTick()
{
    runtime::show<frmCover>();
    auto* timer = runtime::instance<frmCover>().control<QTimer>("Timer1");
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 4000);
    QVERIFY(timer->isActive());
    QVERIFY(!windowExists<frmMain>());

    // Run the real timer, shortened so the test need not wait four seconds.
    timer->start(1);
    // QTRY_VERIFY spins the event loop until the tick loads the menu. The tick has also unloaded
    // the cover, which is gone after destroyUnloadedWindows.
    QTRY_VERIFY(windowExists<frmMain>());
    destroyUnloadedWindows();
    QVERIFY(!windowExists<frmCover>());
    QCOMPARE(visibleWindows(), QList<QWidget*>{&runtime::instance<frmMain>()});
}

void MenuAndCoverWindowTest::clicksOnTheCoverDoNothing()
{
    runtime::show<frmCover>();
    frmCover& cover = runtime::instance<frmCover>();
    // Waiting until the cover is exposed makes the clicks reach a shown window. Neither the image,
    // the window itself nor Return may end it; only its timer does.
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    QTest::mouseClick(cover.control("Image1"), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(&cover, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::keyClick(&cover, Qt::Key_Return);
    QVERIFY(windowExists<frmCover>());
    QVERIFY(!windowExists<frmMain>());
}

void MenuAndCoverWindowTest::menuAndGradeEntryAlternateStartingFresh()
{
    const TemporaryDriveA drive;
    runtime::show<frmMain>();
    // On each of two visits, the entry window must open with an empty name, empty exam boxes and
    // an empty grade, even though the visit before left text in them.
    for (int visit = 1; visit <= 2; ++visit) {
        click(runtime::instance<frmMain>(), "cmdEnterGrades");
        QVERIFY(!windowExists<frmMain>());
        frmEnterGrades& entry = runtime::instance<frmEnterGrades>();
        QCOMPARE(visibleWindows(), QList<QWidget*>{&entry});
        QCOMPARE(entry.control<QLineEdit>("txtName")->text(), QString());
        for (int index = 0; index <= 2; ++index)
            QCOMPARE(entry.control<QLineEdit>("txtExam", index)->text(), QString());
        QCOMPARE(entry.control<QLabel>("lblGrade")->text(), QString());

        // Leave something behind that the next visit must not show.
        QTest::keyClicks(entry.control<QLineEdit>("txtName"),
                         QStringLiteral("Visit %1").arg(visit));
        // 300 alone totals at least 270, so the grade is A and a record is appended before going
        // back.
        QTest::keyClicks(entry.control<QLineEdit>("txtExam", 0), "300");
        click(entry, "cmdCompute");
        QCOMPARE(entry.control<QLabel>("lblGrade")->text(), QStringLiteral("A"));
        click(entry, "cmdBack");

        QVERIFY(!windowExists<frmEnterGrades>());
        QCOMPARE(visibleWindows(), QList<QWidget*>{&runtime::instance<frmMain>()});
    }
    // Each Compute Grade appended one record, in visit order.
    QCOMPARE(drive.gradesBytes(), QByteArray("\"Visit 1\",\"A\"\r\n\"Visit 2\",\"A\"\r\n"));
}

void MenuAndCoverWindowTest::menuOpensWithFocusOnEnterGrades()
{
    runtime::show<frmMain>();
    frmMain& menu = runtime::instance<frmMain>();
    // The menu must be active before its focus widget is set, so the check waits for activation
    // first.
    menu.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    QCOMPARE(QApplication::focusWidget(), menu.control("cmdEnterGrades"));
}

// The style caches button pictures under the palette's key: a menu that brought a palette of
// its own each time it was loaded would add pictures that are never used again, at every visit.
void MenuAndCoverWindowTest::reloadedMenuLooksTheSameToTheStyleCache()
{
    // Loads the menu, reads the palette cache key of each of its three buttons, then unloads and
    // destroys it, so a second call loads a fresh menu.
    const auto paletteKeys = [] {
        QList<qint64> keys;
        runtime::show<frmMain>();
        for (const char* name : {"cmdEnterGrades", "cmdReport", "cmdExit"})
            keys.append(runtime::instance<frmMain>().control(name)->palette().cacheKey());
        runtime::unload<frmMain>();
        destroyUnloadedWindows();
        return keys;
    };
    QCOMPARE(paletteKeys(), paletteKeys());
}

void MenuAndCoverWindowTest::closingTheLastWindowByItsFrameEndsTheProgram()
{
    runtime::show<frmMain>();
    QVERIFY(QTest::qWaitForWindowExposed(&runtime::instance<frmMain>()));
    // The close is queued so it runs inside exec, and the test requires exec to return 0 once the
    // last window is closed. The 10-second timer exits with 99, so a program that went on fails
    // the comparison instead of hanging.
    QTimer::singleShot(0, [] { runtime::instance<frmMain>().close(); });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); }); // only if the program went on
    QCOMPARE(QCoreApplication::exec(), 0);
    destroyUnloadedWindows();
    QVERIFY(!windowExists<frmMain>());
}

void MenuAndCoverWindowTest::exitEndsTheProgram()
{
    // Exit is clicked from inside exec, as with the frame close above. Afterwards no
    // runtime::Window of any kind may remain.
    runtime::show<frmMain>();
    QTimer::singleShot(0, [] {
        QTest::mouseClick(runtime::instance<frmMain>().control<QPushButton>("cmdExit"),
                          Qt::LeftButton);
    });
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); }); // only if Exit did nothing
    QCOMPARE(QCoreApplication::exec(), 0);
    destroyUnloadedWindows();
    QVERIFY(!windowExists<runtime::Window>());
}

QTEST_MAIN(MenuAndCoverWindowTest)
#include "MenuAndCoverWindowTest.moc"
