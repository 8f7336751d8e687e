#pragma once

// The program's start: the application object, then the start window, then the event loop.

#include "runtime/forms/CommandLine.h"
#include "runtime/forms/WindowRegistry.h"

#include <QApplication>

namespace runtime {

void configureApplication();

template <typename StartWindow>
int startUp(int& argc, char** argv)
{
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;
    QApplication application(argc, argv);
    configureApplication();
    show<StartWindow>();
    return application.exec();
}

} // namespace runtime
