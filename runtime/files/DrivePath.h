#pragma once

// Maps drive-letter paths ("a:\data.dat") to real paths.
//
// On a system without drive letters, drive A: is a folder: the one named by an environment
// variable when it is set (handed to the system as it is, ".." included, never created: a
// missing folder is a missing disk; a relative path is refused, as it would depend on where the
// program was started), else a folder under the user's data folder that is created on first
// use, readable by its owner only since it may hold personal data (a folder already there is
// left as it is). The data folder follows the XDG rule: XDG_DATA_HOME when it
// is an absolute path (a relative one is ignored), else ~/.local/share; with no home folder
// (HOME not set, relative, or the root) that is refused with a message, never made at the root. On
// a system with drive letters the path stands as it is. The caller says which variable and which
// folder stand for drive A:.

#include <QString>

namespace runtime {

struct DriveALocation {
    const char* variable;       // e.g. "MYPROGRAM_DRIVE_A"
    const char* userDataFolder; // relative to the user's data folder, e.g. "myprogram/drive-a"
};

QString driveAFolder(const DriveALocation& driveA);
QString resolveDrivePath(const QString& programPath, const DriveALocation& driveA);

} // namespace runtime
