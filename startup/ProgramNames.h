#pragma once

// The program's names, stated once: the command and application name, the name people read in
// message box titles and printed documents, and the desktop entry that matches its windows.

namespace startup::program {

inline constexpr char commandName[] = "vantelle";
inline constexpr char displayName[] = "Vantelle";
inline constexpr char desktopFileName[] = "org.vantelle.Vantelle";

} // namespace startup::program
