#!/bin/bash
# `make run` as a newcomer meets it: without a display, or with one named that does not answer,
# it says the program's own one line, nothing more, before it installs, configures or builds
# anything, and ends with the program's status; with one
# it builds the program alone, not the tests. The last is read from make's dry run (-n), so
# nothing is built here.
# Usage: make-run-test.sh SOURCE_FOLDER PROGRAM
set -euo pipefail
source=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, command...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

# An X display number nobody serves, by socket or by name.
unused=180
while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do unused=$((unused + 1)); done
runtime=$work/runtime
mkdir -m 0700 "$runtime"

# Each row: its name, then the environment make and the program both get.
# make itself runs as a newcomer types it, not as a sub-make of `make test`.
no_display() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
        -u MAKELEVEL -u MAKEFLAGS -u MFLAGS "$@"
}
export -f no_display
rows=(
    "nothing named|"
    "an X display that does not answer|DISPLAY=:$unused"
    "an X display on a host port that does not answer|DISPLAY=127.0.0.1:$unused"
    "a Wayland display that does not answer|WAYLAND_DISPLAY=wayland-$unused XDG_RUNTIME_DIR=$runtime"
    "X11 chosen, its display not answering|QT_QPA_PLATFORM=xcb DISPLAY=:$unused WAYLAND_DISPLAY=wayland-$unused XDG_RUNTIME_DIR=$runtime"
)
for row in "${rows[@]}"; do
    name=${row%%|*}
    read -ra settings <<<"${row#*|}"
    status=0
    output=$(no_display "${settings[@]}" \
        make --no-print-directory -C "$source" run BUILD_DIR="$work/build" 2>&1) || status=$?
    said=0
    expected=$(no_display "${settings[@]}" "$program" 2>&1) || said=$?
    check "$name: the program refuses it" [ "$said" -eq 1 ]
    check "$name: make ends with the program's status" [ "$status" -eq "$said" ]
    check "$name: make says the program's line and nothing else" [ "$output" = "$expected" ]
    check "$name: nothing installed" bash -c '! grep -q "Installing" <<<"$1"' _ "$output"
    check "$name: nothing configured or built" test ! -e "$work/build"
done

# Plain `make` is `make run`.
status=0
output=$(no_display make --no-print-directory -C "$source" BUILD_DIR="$work/build" 2>&1) || status=$?
check "plain make: the program's line, its status, nothing built" bash -c \
    '[ "$1" = "$2" ] && [ "$3" -eq 1 ] && [ ! -e "$4" ]' _ "$output" "$(no_display "$program" 2>&1)" \
    "$status" "$work/build"

# Displays that answer pass the check silently: a private X server, and a socket that takes
# connections as a compositor's does.
Xvfb ":$unused" -nolisten tcp >/dev/null 2>&1 &
xserver=$!
perl -MIO::Socket::UNIX -e '$s = IO::Socket::UNIX->new(Local => $ARGV[0], Listen => 1) or die;
    sleep 60' "$runtime/wayland-$unused" &
compositor=$!
trap 'kill $xserver $compositor 2>/dev/null; wait; rm -rf "$work"' EXIT
for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X$unused" ] && [ -S "$runtime/wayland-$unused" ] && break
    sleep 0.05
done
check "an X display that answers passes" bash -c '[ -z "$(no_display DISPLAY=:$0 "$1" 2>&1)" ]' \
    "$unused" "$source/tools/display-check.sh"
check "a Wayland display that answers passes" bash -c '[ -z "$(no_display WAYLAND_DISPLAY=wayland-$0 \
    XDG_RUNTIME_DIR=$2 "$1" 2>&1)" ]' "$unused" "$source/tools/display-check.sh" "$runtime"

plan=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$unused \
    make --no-print-directory -n -C "$source" run BUILD_DIR="$work/build" JOBS=2 2>&1)
check "display: the program is built" grep -qx "tools/build.sh $work/build 2 vantelle" <<<"$plan"
check "display: nothing else is built" bash -c \
    '[ "$(grep -c "^tools/build.sh" <<<"$1")" -eq 1 ]' _ "$plan"
check "display: then the program starts" bash -c \
    '[ "$(tail -n 1 <<<"$1")" = "$2/vantelle" ]' _ "$plan" "$work/build"

[ "$failures" -eq 0 ]
