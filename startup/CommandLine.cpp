#include "CommandLine.h"

#include "records/GradesFileLocation.h"
#include "startup/PrintCommand.h"
#include "startup/ProgramNames.h"

#include <cstdio>
#include <cstring>

namespace startup {

namespace {

void printHelp()
{
    std::printf("Usage: %1$s [-h | --help | -V | --version | --print | --print-to-pdf FILE]\n"
                "\n"
                "Vantelle turns three exam scores into a letter grade from A to E, adds each\n"
                "student's name and letter to the grades file on drive A:, and prints a grade\n"
                "report of every saved grade on the default printer.\n"
                "\n"
                "The grades file is %2$s: the file grades.dat in the folder that stands\n"
                "for drive A:. Drive A: is the folder named by the environment variable\n"
                "%3$s (it must exist), or else ~/.local/share/%4$s,\n"
                "created on first use.\n"
                "\n"
                "Options:\n"
                "  -h, --help             show this help and exit\n"
                "  -V, --version          show the version and exit\n"
                "  --print                print the grade report on the default printer, with\n"
                "                         no window, and exit\n"
                "  --print-to-pdf FILE    save the grade report as the PDF file FILE, with no\n"
                "                         window, and exit\n"
                "\n"
                "With --print and --print-to-pdf no display is needed; a failure is one line on\n"
                "standard error, with exit status 1, and leaves no file behind.\n",
                program::commandName, records::gradesFileProgramPath, records::driveA.variable,
                records::driveA.userDataFolder);
}

bool is(const char* argument, const char* shortForm, const char* longForm)
{
    return std::strcmp(argument, shortForm) == 0 || std::strcmp(argument, longForm) == 0;
}

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv)
{
    bool help = false;
    bool version = false;
    bool print = false;
    const char* pdfFile = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (is(argv[i], "-h", "--help")) {
            help = true;
        } else if (is(argv[i], "-V", "--version")) {
            version = true;
        } else if (is(argv[i], "--print", "--print")) {
            print = true;
        } else if (is(argv[i], "--print-to-pdf", "--print-to-pdf") && i + 1 < argc) {
            pdfFile = argv[++i];
        } else {
            const bool option = argv[i][0] == '-';
            std::fprintf(stderr, "%s: %s '%s'\nTry '%s --help' for more information.\n",
                         program::commandName, option ? "unknown option" : "unexpected argument",
                         argv[i], program::commandName);
            return 2;
        }
    }
    if (help) {
        printHelp();
        return 0;
    }
    if (version) {
        std::printf("%s %s\n", program::commandName, VANTELLE_VERSION);
        return 0;
    }
    if (print || pdfFile)
        return printReportFromCommandLine(pdfFile);
    return std::nullopt;
}

} // namespace startup
