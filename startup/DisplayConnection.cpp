/*
 * Checks whether an X server or a Wayland compositor answers by opening a real connection to it
 * and closing it at once. libxcb is loaded on the first X11 check and kept in a function-local
 * static for later calls; Wayland needs no library, only a Unix stream socket.
 */
#include "DisplayConnection.h"

#include <cstring>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace startup {

namespace {

// libxcb's three functions, loaded once and left loaded: Qt's X11 plugin links the same library.
struct XcbLibrary {
    void* (*connect)(const char* display, int* screen) = nullptr;
    int (*hasError)(void* connection) = nullptr;
    void (*disconnect)(void* connection) = nullptr;

    static const XcbLibrary* load()
    {
        // The lambda runs once, on the first call. A failed dlopen or a missing symbol leaves the
        // matching pointers null, and the handle is never closed.
        static const XcbLibrary library = [] {
            XcbLibrary loaded;
            if (void* handle = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL)) {
                loaded.connect = reinterpret_cast<decltype(connect)>(dlsym(handle, "xcb_connect"));
                loaded.hasError =
                    reinterpret_cast<decltype(hasError)>(dlsym(handle, "xcb_connection_has_error"));
                loaded.disconnect =
                    reinterpret_cast<decltype(disconnect)>(dlsym(handle, "xcb_disconnect"));
            }
            return loaded;
        }();
        // Null unless all three symbols were found, so a caller tests one pointer, never each
        // function.
        return library.connect && library.hasError && library.disconnect ? &library : nullptr;
    }
};

} // namespace

bool xServerAnswers(const QByteArray& display)
{
    const XcbLibrary* library = XcbLibrary::load();
    if (!library)
        return true;
    // xcb_connect hands back a connection object even when it fails, so success is read from
    // hasError, not from a null result.
    void* connection = library->connect(display.constData(), nullptr);
    const bool answered = library->hasError(connection) == 0;
    // Even a failed connection is an object to free.
    library->disconnect(connection);
    return answered;
}

bool waylandCompositorAnswers(const QByteArray& display, const QByteArray& runtimeFolder)
{
    // Examples of the path: "/tmp/w" is used as it stands; "wayland-1" with the runtime folder
    // "/run/user/1000" becomes "/run/user/1000/wayland-1". With no runtime folder, a relative name
    // has nowhere to be found.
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
    // The zeroed address needs room for the terminating zero, so a path of sizeof sun_path bytes
    // or more cannot be addressed and counts as no answer.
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
