#!/bin/bash
# Installs into a scratch DESTDIR and checks the installed tree as a desktop would read it:
# program, menu entry, icons, AppStream metadata, manual page, copyright, the Debian package's
# settings, and the command-line answers.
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
# X11 window class of the program's windows, so the desktop matches them to the entry.
check "desktop entry matches the windows" grep -qx 'StartupWMClass=vantelle' "$root/share/applications/$app.desktop"
for size in 16 22 24 32 48 64 128 256; do
    icon=$root/share/icons/hicolor/${size}x${size}/apps/$app.png
    check "icon ${size}x${size}" bash -c "file '$icon' | grep -q 'PNG image data, $size x $size'"
done
check "scalable icon" bash -c \
    "file '$root/share/icons/hicolor/scalable/apps/$app.svg' | grep -q 'SVG Scalable Vector Graphics'"
check "metainfo valid" appstreamcli validate --no-net "$root/share/metainfo/$app.metainfo.xml"
check "metainfo names the installed version" \
    grep -q "release version=\"$("$root/bin/vantelle" --version | cut -d' ' -f2)\"" "$root/share/metainfo/$app.metainfo.xml"
check "manual page readable" bash -c "zcat '$root/share/man/man1/vantelle.1.gz' | grep -q VANTELLE_DRIVE_A"
check "copyright credits the photograph" grep -q 'Aitzol Berasategi' "$root/share/doc/vantelle/copyright"
check "copyright names the photograph by source path" \
    grep -qx 'Files: assets/cover.jpg' "$root/share/doc/vantelle/copyright"
# Paths in the manual page are never hyphenated, at any terminal width.
for width in 40 50 60 70 80; do
    check "manual page keeps paths whole at $width columns" bash -c \
        "MANWIDTH=$width man -l '$root/share/man/man1/vantelle.1.gz' 2>/dev/null | grep -q '~/.local/share/vantelle/drive-a'"
    # The record format exactly as the grades file holds it.
    check "manual page shows the record format at $width columns" bash -c \
        "MANWIDTH=$width man -l '$root/share/man/man1/vantelle.1.gz' 2>/dev/null | grep -qF '\"name\",\"letter\"'"
done
check "package recommends the Wayland plugin and the fonts for every script" \
    grep -q 'set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-noto-core")' "$build/CPackConfig.cmake"

# --version and --help answer without a display and without opening a window.
check "--version without a display" bash -c \
    "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '$root/bin/vantelle' --version | grep -qx 'vantelle [0-9.]*'"
check "--help without a display" bash -c \
    "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '$root/bin/vantelle' --help | grep -q '^Usage: vantelle'"
# Without a display the program says so in one line and exits 1, rather than Qt aborting.
check "no display: one line, exit status 1" bash -c \
    "out=\$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR='$dest' '$root/bin/vantelle' 2>&1); \
     status=\$?; [ \$status -eq 1 ] && [ \$(printf '%s\\n' \"\$out\" | wc -l) -eq 1 ] && \
     [[ \$out == 'vantelle: no graphical display is available'* ]]"

[ "$failures" -eq 0 ]
