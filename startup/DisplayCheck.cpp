#include "DisplayCheck.h"

#include "startup/ProgramNames.h"

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <cstdio>

namespace startup {

namespace {

bool isSet(const char* variable)
{
    return !qgetenv(variable).isEmpty();
}

bool x11Reachable()
{
    return isSet("DISPLAY");
}

// Qt's Wayland plugin, like every Wayland client, connects to the socket "wayland-0" in
// XDG_RUNTIME_DIR when WAYLAND_DISPLAY is not set.
bool waylandReachable()
{
    if (isSet("WAYLAND_DISPLAY"))
        return true;
    const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
    return !runtimeFolder.isEmpty() &&
           QFileInfo::exists(QString::fromLocal8Bit(runtimeFolder) + QStringLiteral("/wayland-0"));
}

// The platform names Qt will try, in its order, without their options.
QList<QByteArray> chosenPlatforms()
{
    QList<QByteArray> names;
    for (const QByteArray& entry : qgetenv("QT_QPA_PLATFORM").split(';')) {
        const QByteArray name = entry.split(':').first().trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

// Why the platforms Qt will try find no display; nothing when one of them can start.
std::optional<const char*> missingDisplay()
{
    const QList<QByteArray> chosen = chosenPlatforms();
    if (chosen.isEmpty()) {
        if (x11Reachable() || waylandReachable())
            return std::nullopt;
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    bool wantsX11 = false;
    bool wantsWayland = false;
    for (const QByteArray& name : chosen) {
        if (name == "xcb") {
            if (x11Reachable())
                return std::nullopt;
            wantsX11 = true;
        } else if (name.startsWith("wayland")) {
            if (waylandReachable())
                return std::nullopt;
            wantsWayland = true;
        } else {
            return std::nullopt;
        }
    }
    if (wantsX11 && wantsWayland)
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return wantsWayland ? "WAYLAND_DISPLAY is not set" : "DISPLAY is not set";
}

} // namespace

std::optional<int> refuseWithoutDisplay()
{
    const std::optional<const char*> reason = missingDisplay();
    if (!reason)
        return std::nullopt;
    std::fprintf(stderr, "%s: no graphical display is available (%s)\n", program::commandName,
                 *reason);
    return 1;
}

} // namespace startup
