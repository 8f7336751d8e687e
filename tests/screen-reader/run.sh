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
x_server=
stop() {
    [ -z "$x_server" ] || { kill "$x_server" 2>/dev/null || true; wait "$x_server" 2>/dev/null || true; }
    rm -rf "$work"
}
trap stop EXIT

# -noreset: the accessibility bus launcher connects to the X server and leaves at once; a
# server that reset then would refuse the program's connection for a moment.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
x_server=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "FAILED: the X server (Xvfb) did not start"; exit 1; }
export DISPLAY=:$(head -n 1 "$work/display")

# The runtime folder holds the accessibility bus's socket; drive A: is a folder of our own.
mkdir -m 700 "$work/runtime" "$work/drive-a"
export XDG_RUNTIME_DIR=$work/runtime VANTELLE_DRIVE_A=$work/drive-a
# dbus-run-session ends the session bus when the reader ends; the accessibility bus and
# registry it started end with it. Debian's pyatspi is for the system's python3.
dbus-run-session -- /usr/bin/python3 "$here/reader.py" "$program"
