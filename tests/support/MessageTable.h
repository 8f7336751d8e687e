#pragma once

// Every message a user can meet, one row per situation, with its exact text: the one place to
// read them all, so that a changed word is a decision made here. %1, %2, ... stand for what
// only the test knows (a temporary path, the administrator's reason); the row's comment names
// them. Each row is produced through the program's real path (the windows clicked, real files
// on a temporary drive A:, the private print service) by MessagesTest or by the test of that
// part of the program, which compares what the program said with this text and names the row
// by its situation; message-table-test.sh fails when a row is named by no test.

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

    // Compute Grade when the grade cannot be saved. The letter is shown; %2 is that letter and
    // %3 the student's name. %1 is the grades file unless the row says otherwise.
    // %1 the folder VANTELLE_DRIVE_A names.
    {"grade saved into a drive A: folder that does not exist",
     "Cannot write to %1/grades.dat: the folder %1 does not exist. The grade %2 for %3 was not "
     "saved. Insert the disk or create the folder, or set VANTELLE_DRIVE_A to a folder that "
     "exists, and try again."},
    {"grade saved onto a pipe",
     "Cannot write to %1: it is a pipe, not a file. The grade %2 for %3 was not saved. Remove it "
     "or give it another name, or set VANTELLE_DRIVE_A to another folder, and try again."},
    {"grade saved onto a folder",
     "Cannot write to %1: it is a folder, not a file. The grade %2 for %3 was not saved. Remove "
     "the folder or give it another name, or set VANTELLE_DRIVE_A to another folder, and try "
     "again."},
    {"grade saved through a link to a device",
     "Cannot write to %1: it is a device, not a file. The grade %2 for %3 was not saved. Remove "
     "it or give it another name, or set VANTELLE_DRIVE_A to another folder, and try again."},
    // %1 the drive A: folder, which holds the link grades.dat -> gone.dat.
    {"grade saved through a link to nothing",
     "Cannot write to %1/grades.dat: it is a link to %1/gone.dat, which does not exist. The grade "
     "%2 for %3 was not saved. Make the link point to the grades file, or remove it (rm "
     "%1/grades.dat) to start a new one, and try again."},
    {"grade saved while another program holds the grades file",
     "Cannot write to %1: it is in use by another program. The grade %2 for %3 was not saved. "
     "Wait until the other program is done with it, or close that program, and try again."},
    {"grade saved onto a full disk",
     "Cannot write to %1: the disk is full. The grade %2 for %3 was not saved. Free some space on "
     "the disk, or set VANTELLE_DRIVE_A to a folder on another disk, and try again."},
    {"grade saved onto a disk that fails",
     "Cannot write to %1: the disk could not be read or written. The grade %2 for %3 was not "
     "saved. Make sure the disk is in place and works, and try again."},
    // A disk the system made read-only after an error, or whose write-protect switch was set.
    {"grade saved onto a disk that became read-only",
     "Cannot write to %1: the disk is write-protected. The grade %2 for %3 was not saved. Make the "
     "disk writable, or set VANTELLE_DRIVE_A to a folder on another disk, and try again."},
    // Any other reason the system gives; here a network disk that lost the file (ESTALE).
    {"grade saved when the disk refuses for another reason",
     "Cannot write to %1: stale file handle. The grade %2 for %3 was not saved. Try again; if it "
     "fails again, set VANTELLE_DRIVE_A to a folder on another disk."},
    // The file-size limit (ulimit -f) reached.
    {"grade saved past the largest file allowed",
     "Cannot write to %1: the file has grown too large. The grade %2 for %3 was not saved. Move "
     "the grades file to another folder to keep it and start a new one (%1), and try again."},
    {"grade saved onto a full disk, and the part written cannot be taken back",
     "Cannot write to %1: the disk is full. The part of the grade already written could not be "
     "removed from the end of the file: the disk could not be read or written. The grade %2 for "
     "%3 was not saved. Once the disk works again, remove the unfinished last line from the file "
     "(in a text editor), and try again."},
    {"grade saved into a file that may be written but not read",
     "Cannot write to %1: the file may be written but not read, so there is no telling whether "
     "its last line is finished, and a new grade could be joined to it. The grade %2 for %3 was "
     "not saved. Let yourself read it (chmod u+r %1), and try again."},
    // %1 the folder VANTELLE_DRIVE_A names, one of whose names is longer than the system allows.
    {"grade saved into a drive A: folder with too long a name",
     "Cannot write to %1/grades.dat: the path or a name in it is too long. The grade %2 for %3 was "
     "not saved. Correct the path: set VANTELLE_DRIVE_A to the folder that holds the grades file, "
     "and try again."},
    // A grades file the user may not write (mode 0000).
    {"grade saved into a file the user may not write",
     "Cannot write to %1: permission denied. The grade %2 for %3 was not saved. Ask the owner of "
     "the file or its folder to let you write to it, or set VANTELLE_DRIVE_A to a folder you can "
     "write, and try again."},
    // %1 how HOME is set: not set, "", "/" or "home/user".
    {"grade saved with no home folder",
     "No folder for drive A: can be found, as there is no home folder (HOME is %1). The grade %2 "
     "for %3 was not saved. Set VANTELLE_DRIVE_A to the folder that stands for drive A:, and try "
     "again."},
    // %1 the folder that cannot be made, under XDG_DATA_HOME, which names a file.
    {"grade saved when the folder for drive A: cannot be made",
     "The folder %1, which stands for drive A:, cannot be created: a part of the path is not a "
     "folder. The grade %2 for %3 was not saved. Set VANTELLE_DRIVE_A to a folder you can write, "
     "and try again."},
    // %1 the relative path VANTELLE_DRIVE_A holds.
    {"grade saved with VANTELLE_DRIVE_A a relative path",
     "Cannot use \"%1\" for drive A:, as VANTELLE_DRIVE_A must name its folder by the full path, "
     "starting with /. The grade %2 for %3 was not saved."},

    // Compute Grade into a folder that other users can write (SharedFolderTest). %4 is "it" (the
    // grades file %1 itself) or the other path met on the way.
    {"grade saved through another user's link",
     "Cannot write to %1: %4 is a link made by another user, who could point it at any of your "
     "files. The grade %2 for %3 was not saved. Ask its owner to remove it, or keep the grades "
     "file in a folder only you can write."},
    {"grade saved into another user's file",
     "Cannot write to %1: %4 belongs to another user, who could read every grade. The grade %2 "
     "for %3 was not saved. Keep the grades file in a folder only you can write."},
    // %5 "a pipe" or "a device".
    {"grade saved onto another user's pipe or device",
     "Cannot write to %1: %4 is %5 that belongs to another user, not a file, so it cannot be "
     "opened. The grade %2 for %3 was not saved. Ask its owner to remove it, or keep the grades "
     "file in a folder only you can write."},
    {"grade saved into a file with a second name",
     "Cannot write to %1: it is one file with 2 names (a hard link), and another user who can "
     "write to this folder could have given one of your other files this name to send the grades "
     "into it. The grade %2 for %3 was not saved. Remove this name (rm %1) if the file's other "
     "name is the one you use, or keep the grades file in a folder only you can write."},
    // %4 the file's mode, %5 who may read it.
    {"grade saved into a file others may read",
     "Cannot write to %1: it may be read by others (its mode is %4), so %5 could read the grades "
     "in it. The grade %2 for %3 was not saved. Make it private with: chmod go-rwx %1"},

    // Grade Report when the grades file cannot be read. %1 is the grades file.
    {"report of a grades file that does not exist",
     "Cannot read %1: the file does not exist. Nothing was printed. The grades file is made when "
     "the first grade is saved."},
    {"report of a pipe",
     "Cannot read %1: it is a pipe, not a file. Nothing was printed. Remove it or give it another "
     "name, or set VANTELLE_DRIVE_A to another folder, and try again."},
    {"report of a folder",
     "Cannot read %1: it is a folder, not a file. Nothing was printed. Remove the folder or give "
     "it another name, or set VANTELLE_DRIVE_A to another folder, and try again."},
    {"report through a link to a device",
     "Cannot read %1: it is a device, not a file. Nothing was printed. Remove it or give it "
     "another name, or set VANTELLE_DRIVE_A to another folder, and try again."},
    // %1 the drive A: folder, which holds the link grades.dat -> gone.dat.
    {"report through a link to nothing",
     "Cannot read %1/grades.dat: it is a link to %1/gone.dat, which does not exist. Nothing was "
     "printed. Make the link point to the grades file, or remove it (rm %1/grades.dat), and try "
     "again."},
    {"report of a file the user may not read",
     "Cannot read %1: permission denied. Nothing was printed. Ask the owner of the file or its "
     "folder to let you read it, or set VANTELLE_DRIVE_A to the folder that holds your grades "
     "file, and try again."},
    {"report while another program holds the grades file",
     "Cannot read %1: it is in use by another program. Nothing was printed. Wait until the other "
     "program is done with it, or close that program, and try again."},
    // In a folder that other users can write (SharedFolderTest); %2 as above.
    {"report through another user's link",
     "Cannot read %1: %2 is a link made by another user, who could point it at any of your "
     "files. Nothing was printed. Ask its owner to remove it, or keep the grades file in a folder "
     "only you can write."},
    {"report of another user's file",
     "Cannot read %1: %2 belongs to another user, who could have written any grades into it. "
     "Nothing was printed. Keep the grades file in a folder only you can write."},
    // %3 "a pipe" or "a device".
    {"report of another user's pipe or device",
     "Cannot read %1: %2 is %3 that belongs to another user, not a file, so it cannot be opened. "
     "Nothing was printed. Ask its owner to remove it, or keep the grades file in a folder only "
     "you can write."},
    {"report of a file with a second name",
     "Cannot read %1: it is one file with 2 names (a hard link), and another user who can write "
     "to this folder could have given one of your other files this name to show it as the "
     "grades. Nothing was printed. Remove this name (rm %1) if the file's other name is the one "
     "you use, or keep the grades file in a folder only you can write."},

    // Grade Report, the print service stopped after the report started and before it was sent.
    // Grade Report with no default printer (PrintingTest; `vantelle --print`, PrintCommandTest).
    {"report with no default printer",
     "Cannot print the grade report: there is no default printer. Choose one in the desktop's "
     "printer settings, or save the grade report as a PDF file."},
    {"report with the print service not running",
     "Cannot print the grade report: there is no default printer, because the print service is "
     "not running. Save the grade report as a PDF file instead."},
    // Grade Report on a computer without CUPS's library (`vantelle --print`, PrintCommandTest):
    // Qt's and the system's words in brackets.
    {"report without the print system's library",
     "Cannot print the grade report: the print system (CUPS) is not available: Cannot load "
     "library cups: (libcups.so.2: cannot open shared object file: No such file or directory). "
     "Nothing was printed. Install it (the Debian package libcups2), and try again."},
    // The report saved as a PDF file (PrintCommandTest, PrintingTest); %1 the file, %2 its folder.
    {"report saved onto a name that is a folder",
     "Cannot save the grade report as %1: it is a folder. Nothing was saved; a file of that name "
     "was left as it was. Choose another name or folder, and try again."},
    {"report saved into a folder that does not exist",
     "Cannot save the grade report as %1: the folder %2 does not exist. Nothing was saved; a file "
     "of that name was left as it was. Choose another name or folder, and try again."},
    {"report saved into a folder the user cannot write",
     "Cannot save the grade report as %1: permission denied. Nothing was saved; a file of that "
     "name was left as it was. Choose another name or folder, and try again."},
    {"report saved onto a disk that fills up",
     "Cannot save the grade report as %1: the disk is full. Nothing was saved; a file of that name "
     "was left as it was. Free some space on the disk, or choose another folder, and try again."},
    {"report saved past the largest file allowed",
     "Cannot save the grade report as %1: the file has grown too large. Nothing was saved; a file "
     "of that name was left as it was. Free some space on the disk, or choose another folder, and "
     "try again."},
    {"print service stops while the report is sent",
     "Cannot print the grade report: the print service stopped, or could not be reached, while "
     "the grade report was being sent to the printer VantelleTest; nothing was printed. Try again "
     "once the print service runs (the command lpstat -r tells whether it does)."},
    // Grade Report to a printer that refuses jobs (PrintingTest); %1 the administrator's reason.
    {"printer refuses jobs",
     "Cannot print the grade report: the printer VantelleTest refused the job: Destination "
     "\"VantelleTest\" is not accepting jobs: %1. Nothing was printed. Try again once the printer "
     "takes jobs (the command lpstat -p VantelleTest tells whether it does), or choose another "
     "default printer in the desktop's printer settings."},
    // A report past the largest document a printer takes (PrintingTest); %1 the size.
    {"report too large to print",
     "Cannot print the grade report: it would be larger than %1, the largest document that can "
     "be sent to the printer. Nothing was printed. Split the file the grade report is made from "
     "into smaller files, and print each."},
    // Grade Report with TMPDIR naming a folder that is not there (UnnamedFileTest); %1 the folder.
    {"report with TMPDIR missing",
     "Cannot print the grade report: no temporary file can be made in %1, the temporary folder "
     "that TMPDIR names: it does not exist. Set TMPDIR to a folder you can write, or unset it to "
     "use /tmp, and try again."},

    // A window's picture, built into the program, that cannot be used: a broken build
    // (WindowFrameworkTest, StartWindowFailureTest); %1 the picture's path.
    {"window picture that does not exist",
     "The picture %1 cannot be read: No such file or directory."},
    {"window picture that is not a picture",
     "The picture %1 cannot be shown: Unsupported image format."},

    // On the error output, when the program is started (CommandLineTest). %1 Qt's own reasons
    // for each display it tried, joined by "; ".
    {"program started where no display answers",
     "vantelle: no graphical display is available (%1)\n"},
    // %1 the option or argument as given.
    {"command line with an unknown option",
     "vantelle: unknown option '%1'\nTry 'vantelle --help' for more information.\n"},
    {"command line with an unexpected argument",
     "vantelle: unexpected argument '%1'\nTry 'vantelle --help' for more information.\n"},
    {"command line with an option's file name missing",
     "vantelle: option '%1' needs a file name\nTry 'vantelle --help' for more information.\n"},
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

// A row's text as the layer below the windows raises it, before the caller says what the failure
// cost: the file layer's own "Nothing was written." in place of "The grade %2 for %3 was not
// saved.", and "Nothing was read." in place of the report's "Nothing was printed.". For tests
// that reach the files without the grade or the report around them.
inline QString asRaisedBelow(QString text)
{
    text.replace(QStringLiteral("The grade %2 for %3 was not saved."),
                 QStringLiteral("Nothing was written."));
    text.replace(QStringLiteral("Nothing was printed."), QStringLiteral("Nothing was read."));
    return text;
}
