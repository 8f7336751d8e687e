/*
 * Builds the main menu from a fixed definition and wires its three buttons. The report button is
 * registered so that a click failing with ErrorKind::NoPrinter offers "Save as PDF…", which runs
 * saveReportAsPdf. The printer path and the PDF path both go through printReport, which prints the
 * grades file to the given Printer under a progress window whose text shows the record count.
 */
#include "frmMain.h"

#include "records/GradesFile.h"
#include "report/GradeReport.h"
#include "runtime/forms/ProgressWindow.h"
#include "runtime/forms/SaveDialog.h"
#include "runtime/forms/WindowRegistry.h"
#include "runtime/printing/Printer.h"
#include "windows/frmEnterGrades.h"

#include <QDate>

namespace {

using namespace runtime;

// clang-format off
const WindowDefinition definition{
    .name = "frmMain",
    .caption = "Quenmoor Vantelle Home Page",
    .clientWidth = 6435,
    .clientHeight = 1650,
    .backColor = 0x00FFFF00, // cyan
    .controls = {
        button("cmdEnterGrades", "Enter Grades", {720, 480, 1215, 495}, 0),
        button("cmdReport", "Grade Report", {2640, 480, 1215, 495}, 1),
        button("cmdExit", "Exit", {4440, 480, 1215, 495}, 2),
    },
};
// clang-format on

} // namespace

frmMain::frmMain() : Window(definition)
{
    onClick("cmdEnterGrades", &frmMain::cmdEnterGradesClicked);
    onClick("cmdReport", &frmMain::cmdReportClicked, runtime::ErrorKind::NoPrinter,
            QStringLiteral("Save as PDF…"), &frmMain::saveReportAsPdf);
    onClick("cmdExit", &frmMain::cmdExitClicked);
}

void frmMain::cmdEnterGradesClicked()
{
    runtime::show<frmEnterGrades>();
    runtime::unload<frmMain>();
}

void frmMain::cmdReportClicked()
{
    printReport(runtime::Printer(QStringLiteral("grade report")),
                QStringLiteral("Printing the grade report: %L1 records."));
}

// Offered when there is no printer: the same document, as a PDF file the user names.
void frmMain::saveReportAsPdf()
{
    const QString path = runtime::askWhereToSave(
        this, QStringLiteral("Save the Grade Report as PDF"),
        QStringLiteral("Grade report %1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)),
        QStringLiteral("PDF files (*.pdf)"), QStringLiteral("pdf"));
    // An empty path is taken as no place chosen, and nothing is written.
    if (path.isEmpty())
        return;
    // Same document and progress window as the printed report, only the Printer writes to the
    // chosen file and the progress text says saving.
    printReport(runtime::Printer::toPdfFile(QStringLiteral("grade report"), path),
                QStringLiteral("Saving the grade report: %L1 records."));
}

// A long report shows how far it has got and can be cancelled; a cancelled one sends or saves
// nothing.
void frmMain::printReport(runtime::Printer printer, const QString& recordsDone)
{
    // progress is captured by reference, which holds only because this local outlives the call;
    // printGradeReport gets back whatever step returns for each count printed.
    runtime::ProgressWindow progress(this, QStringLiteral("Grade Report"), recordsDone);
    report::printGradeReport(records::gradesFilePath, printer,
                             [&progress](qint64 printed) { return progress.step(printed); });
}

void frmMain::cmdExitClicked()
{
    runtime::endProgram();
}
