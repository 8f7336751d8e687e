#include "DisplayConnection.h"

#include <cstring>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace startup {

namespace {

struct XcbConnection;
using XcbConnect = XcbConnection* (*)(const char* display, int* screen);
using XcbConnectionHasError = int (*)(XcbConnection* connection);
using XcbDisconnect = void (*)(XcbConnection* connection);

} // namespace

bool xServerAnswers(const QByteArray& display)
{
    void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return true;
    const auto connect = reinterpret_cast<XcbConnect>(dlsym(library, "xcb_connect"));
    const auto hasError =
        reinterpret_cast<XcbConnectionHasError>(dlsym(library, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<XcbDisconnect>(dlsym(library, "xcb_disconnect"));
    bool answers = true;
    if (connect && hasError && disconnect) {
        // Even a failed connection is an object to free.
        XcbConnection* connection = connect(display.constData(), nullptr);
        answers = hasError(connection) == 0;
        disconnect(connection);
    }
    // Left loaded: Qt's X11 plugin links the same library.
    return answers;
}

bool waylandCompositorAnswers(const QByteArray& display, const QByteArray& runtimeFolder)
{
    const QByteArray name = display.isEmpty() ? QByteArray("wayland-0") : display;
    QByteArray path;
    if (name.startsWith('/'))
        path = name;
    else if (!runtimeFolder.isEmpty())
        path = runtimeFolder + '/' + name;
    else
        return false;

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return true; // out of descriptors is no verdict on the display
    const bool answers =
        ::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socketFd);
    return answers;
}

} // namespace startup
