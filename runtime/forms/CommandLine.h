#pragma once

// The two command-line questions every Linux program answers, before any window opens:
// --help and --version print and exit. Any other argument is ignored.

#include <optional>

namespace runtime {

// The exit code when the command line was answered; nothing when the program should start.
std::optional<int> answerCommandLine(int argc, char** argv);

} // namespace runtime
