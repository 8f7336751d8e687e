#include "frmCover.h"

#include "runtime/forms/WindowRegistry.h"
#include "windows/frmMain.h"

namespace {

using namespace runtime;

// clang-format off
const WindowDefinition coverDefinition{
    .name = "frmCover",
    .caption = "Quenmoor Course Vantelle",
    .clientWidth = 8475,
    .clientHeight = 5340,
    .backColor = std::nullopt,
    .controls = {
        // Larger than the window on purpose: it shows the photograph's top-left part.
        picture("Image1", ":/assets/cover.jpg", {0, 0, 12000, 9480})
            .describedAs("Grey mountain peaks with snow above a green pasture, under a blue sky"),
        timer("Timer1", 4000, {3600, 2400, 0, 0}),
    },
};
// clang-format on

} // namespace

frmCover::frmCover() : Window(coverDefinition)
{
    onTick("Timer1", &frmCover::timer1Tick);
}

void frmCover::timer1Tick()
{
    runtime::show<frmMain>();
    runtime::unload<frmCover>();
}
