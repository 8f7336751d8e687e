// Builds a window whose class names a control its definition does not hold, and prints what
// happened. Run by WindowFrameworkTest in a process of its own, since a debug build stops at
// the assertion.

#include "runtime/RuntimeError.h"
#include "runtime/forms/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

namespace {

using namespace runtime;

const WindowDefinition definition{
    .caption = "Misspelt",
    .clientWidth = 3000,
    .clientHeight = 1500,
    .backColor = std::nullopt,
    .controls = {textBox("txtName", {120, 120, 1500, 495}, 0)},
};

} // namespace

class frmMisspelt : public Window {
public:
    frmMisspelt() : Window(definition) {}

    QLineEdit* const txtName = control<QLineEdit>("txtNmae");
};

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    try {
        frmMisspelt window;
        std::puts("built");
        return 0;
    } catch (const RuntimeError& error) {
        std::printf("error: %s\n", error.what());
        return 1;
    }
}
