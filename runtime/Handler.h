#pragma once

// Runs an event handler. Handlers do their steps in order and catch nothing; an error that
// leaves one ends that handler only and is reported. Effects already made stay.

#include <functional>

namespace runtime {

void runHandler(const std::function<void()>& handler);

} // namespace runtime
