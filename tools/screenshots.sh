#!/bin/bash
# Screenshots of the three windows as a user sees them: a real X server (Xvfb) with a window
# manager, the program started normally, the menu and grade entry reached by real clicks.
# Usage: tools/screenshots.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$(realpath "$1")
out=$2
mkdir -p "$out"
drive=$(mktemp -d)
display=:$((90 + RANDOM % 100))

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $app $wm $xvfb 2>/dev/null || true; rm -rf "$drive"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
wm=$!
sleep 1

VANTELLE_DRIVE_A=$drive "$program" &
app=$!

window_of() { xdotool search --sync --onlyvisible --name "$1" | head -1; }
click_at() { # window x y, in the window's client coordinates
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

shoot() { # window file: the window with its frame, as on screen
    import -frame -window "$1" "$2"
}

cover=$(window_of "Quenmoor Course Vantelle")
sleep 1
shoot "$cover" "$out/cover.png"
menu=$(window_of "Quenmoor Vantelle Home Page")
sleep 0.5
shoot "$menu" "$out/menu.png"

click_at "$menu" 88 48         # Enter Grades
entry=$(window_of "Quenmoor Course Vantelle")
sleep 0.5
xdotool type --window "$entry" "Doe, Pat"
for score in 90 85 95; do xdotool key --window "$entry" Tab; xdotool type --window "$entry" "$score"; done
click_at "$entry" 104 184      # Compute Grade
sleep 0.5
shoot "$entry" "$out/entry.png"
echo "Screenshots in $out: cover.png menu.png entry.png; grades file:"
cat -A "$drive/grades.dat" || true
