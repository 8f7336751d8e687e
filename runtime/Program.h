#pragma once

// The program's names, stated once: the command and application name, the name people read in
// message box titles and printed documents, the desktop entry that matches its windows, and
// where the grades file lives, as the files and the help text name it.

namespace runtime::program {

inline constexpr char commandName[] = "vantelle";
inline constexpr char displayName[] = "Vantelle";
inline constexpr char desktopFileName[] = "org.vantelle.Vantelle";

inline constexpr char gradesFilePath[] = "a:\\grades.dat";
// The environment variable naming the folder that stands for drive A:.
inline constexpr char driveAVariable[] = "VANTELLE_DRIVE_A";
// Drive A: when that variable is not set, under the user's data folder (~/.local/share).
inline constexpr char driveAInUserData[] = "vantelle/drive-a";

} // namespace runtime::program
