#pragma once

// Whether a display named in the environment answers, tried the way Qt's platform plugins will
// try it a moment later: an X server through libxcb (loaded here at run time, as the X11 plugin
// loads it), with its handshake and authorization; a Wayland compositor through its socket. Each
// connection is closed again at once; nothing is drawn.

#include <QByteArray>

namespace startup {

// A connection to the X server named by DISPLAY, held until the object goes. It must stay open
// until Qt has made its own: when the last client of a server started without -noreset (Xvfb, a
// bare xinit session) leaves, the server starts over and drops the connection that comes next.
class XConnection {
public:
    explicit XConnection(const QByteArray& display);
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    // True as well when libxcb itself cannot be loaded: that is Qt's plugin failing, not the
    // display, and Qt's own message names it.
    bool answered() const { return m_answered; }

private:
    struct Library;
    const Library* m_library = nullptr;
    void* m_connection = nullptr;
    bool m_answered = true;
};

// Connects to the compositor's socket: WAYLAND_DISPLAY as an absolute path, or as a name in
// XDG_RUNTIME_DIR ("wayland-0" when WAYLAND_DISPLAY is empty).
bool waylandCompositorAnswers(const QByteArray& display, const QByteArray& runtimeFolder);

} // namespace startup
