#include "frmMain.h"

#include "records/GradesFile.h"
#include "report/GradeReport.h"
#include "runtime/forms/ProgressWindow.h"
#include "runtime/forms/WindowRegistry.h"
#include "runtime/printing/Printer.h"
#include "windows/frmEnterGrades.h"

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
    onClick("cmdReport", &frmMain::cmdReportClicked);
    onClick("cmdExit", &frmMain::cmdExitClicked);
}

void frmMain::cmdEnterGradesClicked()
{
    runtime::show<frmEnterGrades>();
    runtime::unload<frmMain>();
}

// A long report shows how far it has got and can be cancelled; a cancelled one sends nothing.
void frmMain::cmdReportClicked()
{
    runtime::ProgressWindow progress(this, QStringLiteral("Grade Report"),
                                     QStringLiteral("Printing the grade report: %L1 records."));
    runtime::Printer printer(QStringLiteral("grade report"));
    report::printGradeReport(records::gradesFilePath, printer,
                             [&progress](qint64 printed) { return progress.step(printed); });
}

void frmMain::cmdExitClicked()
{
    runtime::endProgram();
}
