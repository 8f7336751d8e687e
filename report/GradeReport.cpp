#include "GradeReport.h"

#include "records/GradesFile.h"

namespace report {

void printGradeReport(const QString& gradesFile, runtime::Printer& printer)
{
    const QList<records::GradeRecord> grades = records::readGradeRecords(gradesFile);

    printer.print(5, QStringLiteral("Student"));
    printer.print(20, QStringLiteral("Grade"));
    printer.endLine();
    printer.endLine();
    for (const records::GradeRecord& grade : grades) {
        printer.print(5, grade.name);
        printer.print(20, grade.letter);
        printer.endLine();
    }
    printer.endDocument();
}

} // namespace report
