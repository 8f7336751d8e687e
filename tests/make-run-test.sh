#!/bin/bash
# `make run` as a newcomer meets it: without a display it says so in one line before it installs,
# configures or builds anything; with one it builds the program alone, not the tests. The second
# is read from make's dry run (-n), so nothing is built here.
# Usage: make-run-test.sh SOURCE_FOLDER
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, command...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

status=0
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    make --no-print-directory -C "$source" run BUILD_DIR="$work/build" 2>&1) || status=$?
check "no display: fails" [ "$status" -ne 0 ]
check "no display: says so first" \
    bash -c '[[ $(head -n 1 <<<"$1") == "make run: Vantelle needs a graphical display"* ]]' _ "$output"
check "no display: nothing installed" bash -c '! grep -q "Installing" <<<"$1"' _ "$output"
check "no display: nothing configured or built" test ! -e "$work/build"

plan=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:99 \
    make --no-print-directory -n -C "$source" run BUILD_DIR="$work/build" JOBS=2 2>&1)
check "display: the program is built" grep -qx "tools/build.sh $work/build 2 vantelle" <<<"$plan"
check "display: nothing else is built" bash -c \
    '[ "$(grep -c "^tools/build.sh" <<<"$1")" -eq 1 ]' _ "$plan"
check "display: then the program starts" bash -c \
    '[ "$(tail -n 1 <<<"$1")" = "$2/vantelle" ]' _ "$plan" "$work/build"

[ "$failures" -eq 0 ]
