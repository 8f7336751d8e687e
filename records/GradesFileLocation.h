#pragma once

// Where the grades file lives, stated once for the program and its help text: the
// fixed path on drive A:, and what stands for drive A: on a system without drive letters.

#include "runtime/files/DrivePath.h"
#include "runtime/files/FileFailure.h"

#include <QString>

namespace records {

inline constexpr char gradesFileProgramPath[] = "a:\\grades.dat";
inline const QString gradesFilePath = QString::fromLatin1(gradesFileProgramPath);

// The environment variable naming the folder that stands for drive A: (by its full path), and
// the folder used when it is not set, under the user's data folder ($XDG_DATA_HOME when that is
// a full path, else ~/.local/share; see runtime/files/DrivePath.h).
inline constexpr runtime::DriveALocation driveA{"VANTELLE_DRIVE_A", "vantelle/drive-a"};

// What the grades file holds, as the messages about it name it.
inline constexpr runtime::FileContents gradesFileContents{"grade", "grades", driveA.variable};

} // namespace records
