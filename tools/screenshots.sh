#!/bin/bash
# Screenshots of the three windows as a user sees them: a real X server (Xvfb) with a window
# manager, the program started normally, the menu and grade entry reached by real clicks.
# Usage: tools/screenshots.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$(realpath "$1")
out=$2
mkdir -p "$out"
drive=$(mktemp -d)
source "$(dirname "$0")/x-session.sh"
trap 'kill ${app:-} 2>/dev/null || true; stop_x_session; rm -rf "$drive"' EXIT
start_x_session

# No print service answers here, so Grade Report offers the PDF file instead.
VANTELLE_DRIVE_A=$drive CUPS_SERVER=$drive/no-print-service "$program" &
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
# The entry window has the cover's caption: wait for a window that is not the (gone) cover.
entry=
for _ in $(seq 100); do
    entry=$(xdotool search --onlyvisible --name "Quenmoor Course Vantelle" | grep -vx "$cover" | head -1) && break
    sleep 0.1
done
sleep 0.5
xdotool type --window "$entry" "Doe, Pat"
for score in 90 85 95; do xdotool key --window "$entry" Tab; xdotool type --window "$entry" "$score"; done
click_at "$entry" 104 184      # Compute Grade
sleep 0.5
shoot "$entry" "$out/entry.png"

# An overflowing score: the error is reported in a message box and the window stays.
click_at "$entry" 232 184      # Clear
xdotool key --window "$entry" Tab; xdotool type --window "$entry" "32767"
xdotool key --window "$entry" Tab; xdotool type --window "$entry" "1"
click_at "$entry" 104 184      # Compute Grade
window_of "^Vantelle$" >/dev/null
sleep 0.5
import -window root -crop 640x480+192+144 "$out/error.png"

# The report without a print service: the message offers to save it as a PDF file, and its
# default button opens the save dialog.
xdotool key Escape
click_at "$entry" 352 184      # Main Page
menu=$(window_of "Quenmoor Vantelle Home Page")
sleep 0.5
click_at "$menu" 216 48        # Grade Report
offer=$(window_of "^Vantelle$")
sleep 0.5
shoot "$offer" "$out/offer.png"
xdotool key Return
save=$(window_of "Save the Grade Report as PDF")
sleep 0.5
shoot "$save" "$out/save.png"
xdotool key --window "$save" Escape
echo "Screenshots in $out: cover.png menu.png entry.png error.png offer.png save.png; grades file:"
cat -A "$drive/grades.dat" || true
