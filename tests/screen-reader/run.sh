#!/bin/bash
# Reads the grade entry window the way a screen reader does, through the real AT-SPI bus: a
# private X server (Xvfb) and a private D-Bus session for this test alone, the program started
# in them with Qt's accessibility bridge on, and reader.py listening. Fails, never skips, when
# any of them cannot start. Needs xvfb, dbus-daemon, at-spi2-core and python3-pyatspi.
# Usage: run.sh PROGRAM
set -euo pipefail
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
source "$here/x-server.sh"
stop() {
    stop_x_server
    rm -rf "$work"
}
trap stop EXIT

start_x_server "$work"

# The runtime folder holds the accessibility bus's socket; drive A: is a folder of our own.
mkdir -m 700 "$work/runtime" "$work/drive-a"
export XDG_RUNTIME_DIR=$work/runtime VANTELLE_DRIVE_A=$work/drive-a
# dbus-run-session ends the session bus when the reader ends; the accessibility bus and
# registry it started end with it. Debian's pyatspi is for the system's python3.
dbus-run-session -- /usr/bin/python3 "$here/reader.py" "$program"
