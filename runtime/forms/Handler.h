#pragma once

// Runs an event handler. Handlers do their steps in order and catch nothing; an error that
// leaves one ends that handler only and is reported over the window it belongs to. Effects
// already made stay.

#include <functional>

class QWidget;

namespace runtime {

void runHandler(QWidget* window, const std::function<void()>& handler);

} // namespace runtime
