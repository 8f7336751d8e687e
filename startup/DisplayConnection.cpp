#include "DisplayConnection.h"

#include <cstring>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace startup {

// libxcb's three functions, loaded once and left loaded: Qt's X11 plugin links the same library.
struct XConnection::Library {
    void* (*connect)(const char* display, int* screen) = nullptr;
    int (*hasError)(void* connection) = nullptr;
    void (*disconnect)(void* connection) = nullptr;

    static const Library* load()
    {
        static const Library library = [] {
            Library loaded;
            if (void* handle = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL)) {
                loaded.connect = reinterpret_cast<decltype(connect)>(dlsym(handle, "xcb_connect"));
                loaded.hasError =
                    reinterpret_cast<decltype(hasError)>(dlsym(handle, "xcb_connection_has_error"));
                loaded.disconnect =
                    reinterpret_cast<decltype(disconnect)>(dlsym(handle, "xcb_disconnect"));
            }
            return loaded;
        }();
        return library.connect && library.hasError && library.disconnect ? &library : nullptr;
    }
};

XConnection::XConnection(const QByteArray& display) : m_library(Library::load())
{
    if (!m_library)
        return;
    m_connection = m_library->connect(display.constData(), nullptr);
    m_answered = m_library->hasError(m_connection) == 0;
}

XConnection::~XConnection()
{
    // Even a failed connection is an object to free.
    if (m_connection)
        m_library->disconnect(m_connection);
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
