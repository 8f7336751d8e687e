#pragma once

// The program's start: the command line answered, a runtime folder for Qt when the session has
// none, the application object made (or Qt's reason it cannot be, in one line), what the
// process and the application need set once, the start window and the event loop.

#include "runtime/forms/Handler.h"
#include "runtime/forms/WindowRegistry.h"
#include "startup/ApplicationObject.h"
#include "startup/CommandLine.h"
#include "startup/RuntimeFolder.h"

#include <QApplication>

namespace startup {

// What the program sets once for the whole process and its application object: names, the
// window style, the title of error messages, and writes past the file-size limit failing rather
// than ending the program. The windows need it wherever they are built.
void configureApplication();

template <typename StartWindow>
int startUp(int& argc, char** argv)
{
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;
    provideRuntimeFolder();
    const std::unique_ptr<QApplication> application = makeApplicationObject(argc, argv);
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
