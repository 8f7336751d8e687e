// Memory over many trips between the menu and grade entry: the heap in use after a warm-up and
// after many more round trips, and the growth per trip (goal: none, below 0.1 kB per trip).

#include "Goal.h"
#include "runtime/forms/WindowRegistry.h"
#include "startup/StartUp.h"
#include "windows/frmEnterGrades.h"
#include "windows/frmMain.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <malloc.h>

namespace {

template <typename Form>
void click(const char* button)
{
    QTest::mouseClick(runtime::instance<Form>().template control<QPushButton>(button),
                      Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void roundTrips(int count)
{
    for (int trip = 0; trip < count; ++trip) {
        click<frmMain>("cmdEnterGrades");
        click<frmEnterGrades>("cmdBack");
    }
}

double heapInUseKb()
{
    return double(mallinfo2().uordblks) / 1024;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    startup::configureApplication();
    runtime::show<frmMain>();

    constexpr int warmUp = 100;
    constexpr int measured = 2000;
    roundTrips(warmUp);
    const double before = heapInUseKb();
    roundTrips(measured);
    const double after = heapInUseKb();
    const double perTrip = (after - before) / measured;
    std::printf("heap in use after %d round trips: %.0f kB; after %d more: %.0f kB\n", warmUp,
                before, measured, after);
    std::printf("growth per round trip: %.3f kB (goal: below 0.1 kB): %s\n", perTrip,
                goalVerdict(perTrip < 0.1));
    runtime::unloadAllWindows();
    return 0;
}
