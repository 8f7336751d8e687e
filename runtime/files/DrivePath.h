#pragma once

// Maps the program's drive-letter paths ("a:\grades.dat") to real paths.
//
// On a system without drive letters, drive A: is a folder: the one named by the environment
// variable VANTELLE_DRIVE_A when it is set (used as it is, never created: a missing folder is
// a missing disk), else a per-user data folder that is created on first use, readable by its
// owner only since it holds grades. On a system with drive letters the path stands as it is.

#include <QString>

namespace runtime {

QString driveAFolder();
QString resolveDrivePath(const QString& programPath);

} // namespace runtime
