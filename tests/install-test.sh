#!/bin/bash
# Installs into a scratch DESTDIR and checks the installed tree as a desktop would read it:
# program, menu entry, icons, AppStream metadata, manual page, and the command-line answers.
# Usage: install-test.sh BUILD_FOLDER
set -euo pipefail
build=$1
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT

DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null
root=$dest/usr
app=org.vantelle.Vantelle
failures=0
check() { # description, command...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

check "program installed and executable" test -x "$root/bin/vantelle"
check "desktop entry installed" test -f "$root/share/applications/$app.desktop"
check "desktop entry valid" desktop-file-validate "$root/share/applications/$app.desktop"
check "desktop entry in Education" grep -qx 'Categories=Education;' "$root/share/applications/$app.desktop"
for size in 16 22 24 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/$app.png
    check "icon ${size}x${size}" bash -c "file '$icon' | grep -q 'PNG image data, $size x $size'"
done
check "metainfo valid" appstreamcli validate --no-net "$root/share/metainfo/$app.metainfo.xml"
check "metainfo names the installed version" \
    grep -q "release version=\"$("$root/bin/vantelle" --version | cut -d' ' -f2)\"" "$root/share/metainfo/$app.metainfo.xml"
check "manual page readable" bash -c "zcat '$root/share/man/man1/vantelle.1.gz' | grep -q VANTELLE_DRIVE_A"
check "copyright credits the photograph" grep -q 'Aitzol Berasategi' "$root/share/doc/vantelle/copyright"

# --version and --help answer without a display and without opening a window.
check "--version without a display" bash -c \
    "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '$root/bin/vantelle' --version | grep -qx 'vantelle [0-9.]*'"
check "--help without a display" bash -c \
    "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '$root/bin/vantelle' --help | grep -q '^Usage: vantelle'"

[ "$failures" -eq 0 ]
