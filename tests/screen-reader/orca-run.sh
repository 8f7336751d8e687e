#!/bin/bash
# What Orca itself says while the program is used by keyboard alone: a private X server, a
# private D-Bus session with its accessibility bus, a speech server with no sound (the dummy
# voice) and Orca with fresh preferences, all for this test alone, and orca_hears.py driving the
# program by keys and reading Orca's log. Fails, never skips, when any of them is missing or
# cannot start. HOME and the XDG folders point into the test's own folder, so nothing of the
# user's settings is read or changed.
# Usage: orca-run.sh PROGRAM
# With ORCA_TEST_KEEP=FOLDER the test's folder (Orca's whole debug log, the speech server's and
# Orca's messages) is copied there at the end, to see why a run failed.
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)

missing=()
need() { # command package
    command -v "$1" >/dev/null 2>&1 || missing+=("$2")
}
[ -f /usr/bin/orca ] || missing+=(orca)  # its launcher, which orca_hears.py loads
need speech-dispatcher speech-dispatcher
need Xvfb xvfb
need dbus-run-session dbus-bin
need xdotool xdotool
need openbox openbox
need xprop x11-utils
[ -x /usr/libexec/at-spi-bus-launcher ] || missing+=(at-spi2-core)
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
/usr/bin/python3 -c 'import speechd' 2>/dev/null || missing+=(python3-speechd)
if [ ${#missing[@]} -gt 0 ]; then
    echo "FAILED: this test needs the Debian packages: ${missing[*]} (apt-get install ${missing[*]})"
    exit 1
fi

work=$(mktemp -d)
source "$here/x-server.sh"
stop() {
    stop_x_server
    [ -z "${ORCA_TEST_KEEP:-}" ] || cp -r "$work" "$ORCA_TEST_KEEP"
    rm -rf "$work"
}
trap stop EXIT

start_x_server "$work"

mkdir -m 700 "$work/home" "$work/runtime" "$work/drive-a"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime VANTELLE_DRIVE_A=$work/drive-a \
       XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
       XDG_CACHE_HOME=$work/home/.cache GSETTINGS_BACKEND=memory ORCA_TEST_FOLDER=$work
unset SPEECHD_ADDRESS
# dbus-run-session ends the session bus when the driver ends; the accessibility bus and its
# registry, started through the session bus, end with it. Debian's pyatspi is for the system's
# python3.
dbus-run-session -- /usr/bin/python3 "$here/orca_hears.py" "$program"
