#pragma once

// The program's start: the command line answered, a runtime folder for Qt when the session has
// none, then the start window's pictures begun, the application object connected to the display
// (or the missing display named), the process policies, the start window and the event loop. The
// start window tells its definition (a static definition()).

#include "runtime/forms/Handler.h"
#include "runtime/forms/PicturesAhead.h"
#include "runtime/forms/WindowRegistry.h"
#include "startup/CommandLine.h"
#include "startup/ConnectedApplication.h"
#include "startup/RuntimeFolder.h"

#include <QApplication>

namespace startup {

// What the program sets once for the whole process and its application object: names, the
// window style, the title of error messages and the process policies. Tests that build the
// windows call it too.
void configureApplication();

template <typename StartWindow>
int startUp(int& argc, char** argv)
{
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;
    provideRuntimeFolder();
    // While the application connects to the display.
    runtime::decodePicturesAhead(StartWindow::definition());
    const std::unique_ptr<QApplication> application = connectApplication(argc, argv);
    configureApplication();
    // A start window that cannot be built is reported like any other error, then the program
    // ends: there is no window to go on with.
    bool shown = false;
    runtime::runHandler(nullptr, [&] {
        runtime::show<StartWindow>();
        shown = true;
    });
    if (!shown)
        return 1;
    return application->exec();
}

} // namespace startup
