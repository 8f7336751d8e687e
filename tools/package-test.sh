#!/bin/bash
# Builds the Debian package, checks it with lintian, installs it with apt-get as a user would,
# and starts the installed program on a real X server (Xvfb with a window manager) to see its
# cover and then its menu. Removes the package again afterwards. Run as root (CI is).
# Usage: tools/package-test.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
( cd "$build" && cpack >/dev/null )
deb=$(ls "$build"/vantelle_*.deb)

echo "lintian:"
lintian_output=$(lintian --allow-root "$deb" 2>&1 || true)
echo "${lintian_output:-  (nothing to report)}"
if grep -q '^E:' <<<"$lintian_output"; then
    echo "lintian reports errors"
    exit 1
fi

apt-get install -y -qq "$deb" >/dev/null
source "$(dirname "$0")/x-session.sh"
trap 'kill ${app:-} 2>/dev/null || true; stop_x_session; apt-get remove -y -qq vantelle >/dev/null 2>&1 || true; rm -rf "$drive"' EXIT
echo "installed: $(/usr/bin/vantelle --version)"

drive=$(mktemp -d)
start_x_session

VANTELLE_DRIVE_A=$drive /usr/bin/vantelle >"$drive/output.txt" 2>&1 &
app=$!
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
wait_for() { for _ in $(seq 100); do visible "$1" && return 0; sleep 0.1; done; return 1; }

wait_for "^Quenmoor Course Vantelle$" || { echo "FAILED: the installed program showed no cover:"; cat "$drive/output.txt"; exit 1; }
echo "ok: cover on screen"
wait_for "^Quenmoor Vantelle Home Page$" || { echo "FAILED: the cover did not give way to the menu"; exit 1; }
visible "^Quenmoor Course Vantelle$" && { echo "FAILED: the cover stayed beside the menu"; exit 1; }
echo "ok: menu on screen, cover gone"
