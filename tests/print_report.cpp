// Prints the grade report of the grades file on drive A: into a PDF file, as the report window
// does but without a printer; prints the message the user would see and exits 1 on failure.
// Usage: print_report PDF_FILE

#include "records/GradesFileLocation.h"
#include "report/GradeReport.h"
#include "runtime/RuntimeError.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: print_report PDF_FILE\n");
        return 2;
    }
    try {
        runtime::Printer printer = runtime::Printer::toPdfFile(QStringLiteral("grade report"),
                                                               QString::fromLocal8Bit(argv[1]));
        report::printGradeReport(records::gradesFilePath, printer);
    } catch (const runtime::RuntimeError& error) {
        std::printf("%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
