/*
 * Scans the arguments after the program name for --help or --version, prints the answer on
 * standard output and returns exit code 0; whichever of the two comes first wins.
 */
#include "CommandLine.h"

#include <cstdio>
#include <cstring>

namespace runtime {

namespace {

const char helpText[] =
    "Usage: vantelle [--help | --version]\n"
    "\n"
    "Vantelle turns three exam scores into a letter grade from A to E, adds each\n"
    "student's name and letter to the grades file on drive A:, and prints a grade\n"
    "report of every saved grade on the default printer.\n"
    "\n"
    "Drive A: is the folder named by the environment variable VANTELLE_DRIVE_A,\n"
    "or else ~/.local/share/vantelle/drive-a.\n"
    "\n"
    "Options:\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(helpText, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            // VANTELLE_VERSION must expand to a C string, as %s reads it.
            std::printf("vantelle %s\n", VANTELLE_VERSION);
            return 0;
        }
    }
    // Nothing matched, no arguments included: the program starts.
    return std::nullopt;
}

} // namespace runtime
