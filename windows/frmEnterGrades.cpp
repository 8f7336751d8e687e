#include "frmEnterGrades.h"

#include "records/GradesFile.h"
#include "runtime/forms/WindowRegistry.h"
#include "windows/ScoreTexts.h"
#include "windows/frmMain.h"

namespace {

using namespace runtime;

// Controls inside Frame1 are placed relative to the frame.
// clang-format off
const WindowDefinition definition{
    .name = "frmEnterGrades",
    .caption = "Quenmoor Course Vantelle",
    .clientWidth = 6675,
    .clientHeight = 3780,
    .backColor = std::nullopt,
    .controls = {
        button("cmdBack", "Main Page", {4680, 2520, 1215, 495}, 13),
        button("cmdClear", "Clear", {2760, 2520, 1215, 495}, 12),
        button("cmdCompute", "Compute Grade", {960, 2520, 1215, 495}, 5),
        textBox("txtName", {360, 480, 1935, 495}, 1),
        frame("Frame1", {2760, 240, 3255, 1575}, 0).describedAs("Exam scores"),
        textBox({"txtExam", 2}, {2280, 720, 735, 495}, 4).inside("Frame1"),
        textBox({"txtExam", 1}, {1320, 720, 735, 495}, 3).inside("Frame1"),
        textBox({"txtExam", 0}, {240, 720, 735, 495}, 2).inside("Frame1"),
        label({"Label1", 2}, "Exam 3", {2280, 480, 615, 255}, 8).inside("Frame1").labelFor({"txtExam", 2}),
        label({"Label1", 1}, "Exam 2", {1320, 480, 615, 255}, 7).inside("Frame1").labelFor({"txtExam", 1}),
        label({"Label1", 0}, "Exam 1", {240, 480, 615, 255}, 6).inside("Frame1").labelFor({"txtExam", 0}),
        label("Label3", "Grade", {360, 1200, 1215, 255}, 11).labelFor("lblGrade"),
        label("lblGrade", "", {360, 1440, 1215, 375}, 10).withFixedSingleBorder(),
        label("Label2", "Student Name", {360, 240, 1215, 255}, 9).labelFor("txtName"),
    },
};
// clang-format on

} // namespace

frmEnterGrades::frmEnterGrades() : Window(definition)
{
    onClick("cmdCompute", &frmEnterGrades::cmdComputeClicked);
    onClick("cmdClear", &frmEnterGrades::cmdClearClicked);
    onClick("cmdBack", &frmEnterGrades::cmdBackClicked);
}

void frmEnterGrades::cmdComputeClicked()
{
    const QString letter =
        letterGradeOfScoreTexts({txtExam[0]->text(), txtExam[1]->text(), txtExam[2]->text()});
    lblGrade->setText(letter);
    announceChange(lblGrade);
    records::appendGradeRecord(records::gradesFilePath, {txtName->text(), letter});
}

void frmEnterGrades::cmdClearClicked()
{
    // setText rather than clear(): only setText tells a screen reader that the grade changed.
    lblGrade->setText(QString());
    withdrawAnnouncement();
    // The name box takes the focus before it is emptied: a screen reader that hears a box
    // change first takes the focus that follows as old news and does not announce it.
    txtName->setFocus();
    txtName->clear();
    for (int index = 0; index <= 2; ++index)
        txtExam[index]->clear();
}

void frmEnterGrades::cmdBackClicked()
{
    runtime::show<frmMain>();
    runtime::unload<frmEnterGrades>();
}
