#pragma once

// Whether a display named in the environment answers, tried the way Qt's platform plugins try
// it: an X server through libxcb (loaded here at run time, as the X11 plugin loads it), with its
// handshake and authorization; a Wayland compositor through its socket. Each connection is
// closed again at once; nothing is drawn.

#include <QByteArray>

namespace startup {

// True as well when libxcb itself cannot be loaded: that is Qt's plugin failing, not the display,
// and Qt's own message names it.
bool xServerAnswers(const QByteArray& display);

// Connects to the compositor's socket: WAYLAND_DISPLAY as an absolute path, or as a name in
// XDG_RUNTIME_DIR ("wayland-0" when WAYLAND_DISPLAY is empty).
bool waylandCompositorAnswers(const QByteArray& display, const QByteArray& runtimeFolder);

} // namespace startup
