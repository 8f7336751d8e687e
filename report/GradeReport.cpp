/*
 * Streams records from a GradesReader into a Printer, which holds the lines until endDocument
 * sends or saves them. printGradeReport wraps the work: a RuntimeError raised anywhere on the way
 * gets an outcome saying that nothing was printed or saved, and is then thrown on.
 */
#include "GradeReport.h"

#include "records/GradesReader.h"
#include "runtime/RuntimeError.h"

namespace report {

namespace {

bool printRecords(const QString& gradesFile, runtime::Printer& printer,
                  const ReportProgress& progress)
{
    records::GradesReader grades(gradesFile);

    printer.print(5, QStringLiteral("Student"));
    printer.print(20, QStringLiteral("Grade"));
    printer.endLine();
    // The second endLine adds the blank line under the heading, because ending an empty current
    // line still appends it.
    printer.endLine();
    qint64 printed = 0;
    while (const auto grade = grades.next()) {
        printer.print(5, grade->name);
        printer.print(20, grade->letter);
        printer.endLine();
        // The count is passed after each record is printed. Returning false leaves before
        // endDocument, so the buffered lines are never sent.
        if (progress && !progress(++printed))
            return false;
    }
    printer.endDocument();
    return true;
}

} // namespace

bool printGradeReport(const QString& gradesFile, runtime::Printer& printer,
                      const ReportProgress& progress)
{
    try {
        return printRecords(gradesFile, printer, progress);
    } catch (runtime::RuntimeError& error) {
        // The printer is sent the report, and a saved report put in place, only once it is whole.
        error.setOutcome(printer.savesToFile()
                             ? QStringLiteral("Nothing was saved; a file of that name was left "
                                              "as it was.")
                             : QStringLiteral("Nothing was printed."));
        // A bare rethrow passes on the same error object, so the outcome set above goes with it.
        throw;
    }
}

} // namespace report
