#!/bin/bash
# Compares the start-up of two builds of the program: starts them in pairs, one right after the
# other, the one that goes first alternating, on a private Xvfb with openbox and a session bus
# (as tools/bench.sh does), and prints the median of the paired ratios new / old, to the window
# mapped and to the window drawn, with the 95 % interval of each (bench/Goal.h says how).
# Needs the start-up benchmark built (make bench, or cmake --build BUILD --target StartUpBench
# in a build folder configured with VANTELLE_BENCHMARKS=ON).
# Usage: tools/startup-ab.sh OLD_PROGRAM NEW_PROGRAM [PAIRS] [BUILD_FOLDER]
set -euo pipefail
if [ $# -lt 2 ] || [ $# -gt 4 ]; then
    echo "usage: $0 OLD_PROGRAM NEW_PROGRAM [PAIRS (91)] [BUILD_FOLDER (build)]" >&2
    exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
pairs=${3:-91}
tools=$(dirname "$(realpath "$0")")
bench=$(realpath "${4:-$tools/../build}")/bench/StartUpBench
for program in "$old" "$new"; do
    [ -x "$program" ] || { echo "$0: $program is not a program that can be run" >&2; exit 2; }
done
if [ ! -x "$bench" ]; then
    echo "$0: $bench is missing: run 'make bench', or build the target StartUpBench in a build" \
         "folder configured with VANTELLE_BENCHMARKS=ON" >&2
    exit 2
fi
work=$(mktemp -d)
source "$tools/x-session.sh"
cleanup() {
    stop_x_session
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}
echo "machine: $(nproc) processors, load average $(cut -d' ' -f1 /proc/loadavg) at the start"
echo "old: $old"
echo "new: $new"
start_x_session
VANTELLE_DRIVE_A=$work dbus-run-session -- "$bench" --ab --pairs "$pairs" "$new" "$old" \
    "Quenmoor Course Vantelle"
