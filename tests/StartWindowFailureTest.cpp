// A start window that cannot be built: the error is reported as every error is, and the program
// ends with status 1 rather than aborting. It runs the program's own start, which makes the
// application object itself, so this test has a main of its own instead of Qt Test's.

#include "runtime/RuntimeError.h"
#include "runtime/forms/ErrorReport.h"
#include "runtime/forms/Window.h"
#include "startup/StartUp.h"

#include <cstdio>

namespace {

const runtime::WindowDefinition brokenDefinition{
    .name = "frmBroken",
    .caption = "Broken",
    .clientWidth = 1500,
    .clientHeight = 1500,
    .backColor = std::nullopt,
    .controls = {runtime::picture("Image1", ":/no/such/picture.jpg", {0, 0, 1500, 1500})},
};

class frmBroken : public runtime::Window {
public:
    frmBroken() : Window(brokenDefinition) {}
};

} // namespace

int main(int argc, char* argv[])
{
    QString reported;
    runtime::setErrorReporter([&](QWidget*, const QString& message, const QString&) {
        reported = message;
        return false;
    });
    const int status = startup::startUp<frmBroken>(argc, argv);
    const QString expected = QStringLiteral("The picture :/no/such/picture.jpg cannot be read");
    if (status != 1 || !reported.startsWith(expected)) {
        std::fprintf(stderr, "FAIL: exit status %d, reported \"%s\"; wanted 1 and \"%s…\"\n",
                     status, qPrintable(reported), qPrintable(expected));
        return 1;
    }
    std::printf("PASS: the start window's error was reported and the program ended with 1\n");
    return 0;
}
