#include "DisplayCheck.h"

#include "startup/DisplayConnection.h"

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QList>

namespace startup {

namespace {

const char neitherIsSet[] = "neither DISPLAY nor WAYLAND_DISPLAY is set";

// The platform names Qt will try, in its order, without their options.
QList<QByteArray> platformsQtTries()
{
    QList<QByteArray> names;
    for (const QByteArray& entry : qgetenv("QT_QPA_PLATFORM").split(';')) {
        const QByteArray name = entry.split(':').first().trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    if (!names.isEmpty())
        return names;
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return {"wayland", "xcb"};
    return {"xcb"};
}

// Qt passes over a platform whose plugin is missing. Plugins in folders of the user's own choice
// are not looked for: those count as present.
bool waylandPluginInstalled()
{
    if (!qEnvironmentVariableIsEmpty("QT_PLUGIN_PATH") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH"))
        return true;
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty();
}

// Why X11 cannot start; nothing when it can.
std::optional<QByteArray> x11Missing()
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QByteArray("DISPLAY is not set");
    if (!xServerAnswers(display))
        return "cannot connect to the X display DISPLAY=" + display;
    return std::nullopt;
}

// Why Wayland cannot start; nothing when it can. A socket handed over in WAYLAND_SOCKET is
// already connected.
std::optional<QByteArray> waylandMissing()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return std::nullopt;
    const QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (!waylandCompositorAnswers(display, qgetenv("XDG_RUNTIME_DIR"))) {
        if (display.isEmpty())
            return QByteArray("WAYLAND_DISPLAY is not set");
        return "cannot connect to the Wayland display WAYLAND_DISPLAY=" + display;
    }
    if (!waylandPluginInstalled())
        return QByteArray(
            "Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)");
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> missingDisplay()
{
    const QList<QByteArray> platforms = platformsQtTries();
    QList<QByteArray> reasons;
    for (const QByteArray& name : platforms) {
        std::optional<QByteArray> reason;
        if (name == "xcb")
            reason = x11Missing();
        else if (name.startsWith("wayland"))
            reason = waylandMissing();
        if (!reason)
            return std::nullopt;
        if (!reasons.contains(*reason))
            reasons.append(*reason);
    }
    const bool neitherSet =
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    // Qt's default, X11, and both Wayland and X11 chosen fail alike when nothing is named.
    if (neitherSet && (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || reasons.size() == 2))
        return QByteArray(neitherIsSet);
    return reasons.join("; ");
}

} // namespace startup
