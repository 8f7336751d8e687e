#!/bin/bash
# Runs every benchmark and prints its figures. The report one prints to the PDF printer with
# the queue held (run as root); the start-up one needs a real X server with a window manager,
# so it gets its own Xvfb and openbox.
# Usage: tools/bench.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
tools=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
source "$tools/x-session.sh"
trap 'stop_x_session; rm -rf "$work"' EXIT
cd "$work"

echo "== letter grades"; "$build/bench/LetterGradeBench"
echo "== grades file"; "$build/bench/GradesFileBench"
echo "== grades file of 100 MB"; "$build/bench/LargeFileBench" 100

echo "== grade report"
"$tools/start-printer.sh" >/dev/null 2>&1
cupsdisable VantellePDF   # jobs wait in the queue; nothing is printed
QT_QPA_PLATFORM=offscreen "$build/bench/ReportBench" || status=$?
cancel -a VantellePDF
cupsenable VantellePDF
[ "${status:-0}" -eq 0 ]

start_x_session
echo "== start-up"
VANTELLE_DRIVE_A=$work "$build/bench/StartUpBench" "$build/vantelle" "Quenmoor Course Vantelle" \
    "$build/bench/EmptyWindow" "Empty Qt Window"
