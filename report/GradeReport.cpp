#include "GradeReport.h"

#include "records/GradesReader.h"

namespace report {

bool printGradeReport(const QString& gradesFile, runtime::Printer& printer,
                      const ReportProgress& progress)
{
    records::GradesReader grades(gradesFile);

    printer.print(5, QStringLiteral("Student"));
    printer.print(20, QStringLiteral("Grade"));
    printer.endLine();
    printer.endLine();
    qint64 printed = 0;
    while (const auto grade = grades.next()) {
        printer.print(5, grade->name);
        printer.print(20, grade->letter);
        printer.endLine();
        if (progress && !progress(++printed))
            return false;
    }
    printer.endDocument();
    return true;
}

} // namespace report
