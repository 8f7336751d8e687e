#pragma once

// The program's start: the command line and the display checked, then the application object,
// the start window and the event loop.

#include "runtime/forms/CommandLine.h"
#include "runtime/forms/DisplayCheck.h"
#include "runtime/forms/WindowRegistry.h"

#include <QApplication>

namespace runtime {

void configureApplication();

template <typename StartWindow>
int startUp(int& argc, char** argv)
{
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;
    if (const std::optional<int> refused = refuseWithoutDisplay())
        return *refused;
    QApplication application(argc, argv);
    configureApplication();
    show<StartWindow>();
    return application.exec();
}

} // namespace runtime
