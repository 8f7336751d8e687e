#include "GradeReport.h"

#include "records/GradesReader.h"

namespace report {

void printGradeReport(const QString& gradesFile, runtime::Printer& printer)
{
    records::GradesReader grades(gradesFile);

    printer.print(5, QStringLiteral("Student"));
    printer.print(20, QStringLiteral("Grade"));
    printer.endLine();
    printer.endLine();
    while (const auto grade = grades.next()) {
        printer.print(5, grade->name);
        printer.print(20, grade->letter);
        printer.endLine();
    }
    printer.endDocument();
}

} // namespace report
