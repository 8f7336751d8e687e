#pragma once

// Which display is missing, asked once Qt has given up starting its platform: Qt's own message
// then is a generic one ending in an abort. The check follows Qt's own choice of platform: the
// names in QT_QPA_PLATFORM (a ';'-separated list, each name perhaps followed by ':' and options),
// or else X11, with Wayland first when WAYLAND_DISPLAY is set or the session is a Wayland one
// (XDG_SESSION_TYPE). xcb needs an X server that answers at DISPLAY; wayland a compositor that
// answers at WAYLAND_DISPLAY or at its default socket, and Qt's Wayland plugin. Other platforms
// (offscreen, minimal, vnc, eglfs, linuxfb, …) need no display and are left to Qt.
// It must never blame a display that Qt would reach: Qt's failure then has another cause, which
// Qt's own message names.

#include <QByteArray>
#include <optional>

namespace startup {

// Why none of the platforms Qt tries finds its display, in a few words; nothing when one of them
// can reach it.
std::optional<QByteArray> missingDisplay();

} // namespace startup
