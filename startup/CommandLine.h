#pragma once

// The command line, answered before the application object exists: -h/--help and -V/--version
// print and exit, --print and --print-to-pdf FILE print the grade report and exit (PrintCommand.h);
// anything else is refused with a pointer to --help, so a mistyped option
// never goes unnoticed and Qt never reads an option of its own from the command line.
// It must never open a window or need a display. Qt's QCommandLineParser reads the options; the
// usage line and the list in the help come from the table of options in CommandLine.cpp, so an
// option is added to that table and answered in answerCommandLine.

#include <optional>

namespace startup {

// The exit code when the command line was answered or refused; nothing when the program
// should start.
std::optional<int> answerCommandLine(int argc, char** argv);

} // namespace startup
