#pragma once

// Every message a user can meet, one row per situation, with its exact text: the one place to
// read them all, so that a changed word is a decision made here. %1, %2, ... stand for what
// only the test knows (a temporary path, the administrator's reason); the row's comment names
// them. Each row is produced through the program's real path (the windows clicked, real files
// on a temporary drive A:, the private print service) by MessagesTest, or by the test named in
// its comment, which compares what the program said with this text.

#include <QString>
#include <QtGlobal>
#include <string_view>

struct MessageRow {
    std::string_view situation;
    std::string_view text;
};

// clang-format off
inline constexpr MessageRow messageTable[] = {
    // Compute Grade, scores 32767, 1, 0.
    {"scores 32767, 1, 0: the total passes 32,767 at Exam 2",
     "Cannot compute the grade: adding Exam 2 to the total so far (32,767) takes the total above "
     "32,767, the largest total that can be graded. No grade was given and nothing was saved. "
     "Correct the scores and click Compute Grade again."},
    // Compute Grade, scores -32000, -768, -1.
    {"scores -32000, -768, -1: the total passes -32,768 at Exam 3",
     "Cannot compute the grade: adding Exam 3 to the total so far (-32,768) takes the total below "
     "-32,768, the smallest total that can be graded. No grade was given and nothing was saved. "
     "Correct the scores and click Compute Grade again."},
    // Compute Grade, scores 1e308, 1e308 (also 40000, or 32767.5, which rounds to 32,768).
    {"scores 1e308, 1e308: Exam 1 alone passes 32,767",
     "Cannot compute the grade: the score in Exam 1 takes the total above 32,767, the largest "
     "total that can be graded. No grade was given and nothing was saved. Correct the score in "
     "Exam 1 and click Compute Grade again."},
    // Compute Grade, scores 90, 1e400: a number beyond the range of a 64-bit float.
    {"scores 90, 1e400: Exam 2 is too large to be a number",
     "Cannot compute the grade: the score in Exam 2, 1e400, is too large a number to compute with. "
     "No grade was given and nothing was saved. Correct the score in Exam 2 and click Compute "
     "Grade again."},
    // Compute Grade with drive A: set to a folder that is not there; %1 the folder.
    {"grade saved into a drive A: folder that does not exist",
     "Cannot write to %1/grades.dat: the folder %1 does not exist."},
    // Compute Grade with a pipe where the grades file should be; %1 the grades file.
    {"grade saved onto a pipe", "Cannot write to %1: it is a pipe, not a file."},
    // Compute Grade while another program holds the grades file's lock; %1 the grades file.
    {"grade saved while another program holds the grades file",
     "Cannot write to %1: it is in use by another program."},
    // Grade Report with no grades file; %1 the grades file.
    {"report of a grades file that does not exist", "Cannot read %1: the file does not exist."},
    // Grade Report, the print service stopped after the report started and before it was sent.
    {"print service stops while the report is sent",
     "Cannot print the grade report: the print service stopped, or could not be reached, while "
     "the grade report was being sent to the printer VantelleTest; nothing was printed. Try again "
     "once the print service runs (the command lpstat -r tells whether it does)."},
    // Grade Report to a printer that refuses jobs (PrintingTest); %1 the administrator's reason.
    {"printer refuses jobs",
     "Cannot print the grade report: the printer VantelleTest refused the job: Destination "
     "\"VantelleTest\" is not accepting jobs: %1."},
    // A report past the largest document a printer takes (PrintingTest); %1 the size.
    {"report too large to print",
     "Cannot print the grade report: it would be larger than %1, the largest document that can "
     "be sent to the printer."},
    // Grade Report with TMPDIR naming a folder that is not there (UnnamedFileTest); %1 the folder.
    {"report with TMPDIR missing",
     "Cannot print the grade report: no temporary file can be made in %1, the temporary folder "
     "that TMPDIR names: it does not exist. Set TMPDIR to a folder you can write, or unset it to "
     "use /tmp, and try again."},
};
// clang-format on

// The text of a situation's row; the test stops when there is no such row.
inline QString messageText(std::string_view situation)
{
    for (const MessageRow& row : messageTable) {
        if (row.situation == situation)
            return QString::fromUtf8(row.text.data(), qsizetype(row.text.size()));
    }
    qFatal("No message for the situation \"%.*s\" in tests/support/MessageTable.h",
           int(situation.size()), situation.data());
}
