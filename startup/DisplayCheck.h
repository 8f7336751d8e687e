#pragma once

// Whether the windows have a display to go to, decided before the application object exists:
// without one, Qt's platform plugin aborts with a generic message and a core dump. The check
// follows Qt's own choice of platform: the names in QT_QPA_PLATFORM (a ';'-separated list, each
// name perhaps followed by ':' and options), or else X11, with Wayland first when WAYLAND_DISPLAY
// is set or the session is a Wayland one (XDG_SESSION_TYPE). xcb needs an X server that answers at
// DISPLAY; wayland a compositor that answers at WAYLAND_DISPLAY or at its default socket, and
// Qt's Wayland plugin. Other platforms (offscreen, minimal, vnc, eglfs, linuxfb, …) need no
// display and are left to Qt.
// It must never refuse a display that Qt would reach.

#include "startup/DisplayConnection.h"

#include <memory>
#include <optional>

namespace startup {

// Prints one plain line and gives the exit code 1 when no display can be reached; nothing
// when the program can start. The X connection the check made is handed to `keepOpen`, when
// given, to be closed once Qt has its own (see XConnection); otherwise it is closed at once.
std::optional<int> refuseWithoutDisplay(std::unique_ptr<XConnection>* keepOpen = nullptr);

} // namespace startup
