#!/bin/bash
# Runs every benchmark and prints its figures; works as any user. The report one prints to the
# private print service (tools/print-service.sh) with its printer disabled, so jobs wait in that
# service's own queue and nothing is printed; the machine's printers are never used. The
# start-up one needs a real X server with a window manager and a session bus, so it gets its own
# Xvfb, openbox and bus.
# Every goal line ends in "met", "NOT MET" or "within noise (a–b)", and the last line counts the
# goals NOT MET; any NOT MET fails it. Should a step fail, or a program a benchmark compares with
# not run, it says which one and why it stopped.
# Usage: tools/bench.sh BUILD_FOLDER
set -euo pipefail
build=$(realpath "$1")
tools=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
step="setting up"
source "$tools/x-session.sh"
cleanup() {
    stop_x_session
    [ -z "${VANTELLE_PRINT_SERVICE:-}" ] || "$tools/print-service.sh" stop "$VANTELLE_PRINT_SERVICE"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "make bench stopped: $step failed (exit status $?); the messages above say why." >&2' ERR
cd "$work"
# Qt wants a private runtime folder; without one it warns at every start.
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}

# Other work on the machine makes every time longer; the ratios compare runs made side by side.
echo "machine: $(nproc) processors, load average $(cut -d' ' -f1 /proc/loadavg) when the benchmarks start"
figures=$work/figures.txt
record() { "$@" | tee -a "$figures"; } # runs a benchmark, keeping its lines for the summary

step="the letter-grade benchmark"
echo "== letter grades"; record "$build/bench/LetterGradeBench"
step="the grades-file benchmark"
echo "== grades file"; record "$build/bench/GradesFileBench"
step="the window round-trip benchmark"
echo "== window round trips"; QT_QPA_PLATFORM=offscreen record "$build/bench/WindowRoundTripBench"
step="the large grades-file benchmark"
echo "== grades file of 100 MB"; record "$build/bench/LargeFileBench" 100
step="the long-line benchmark"
echo "== one line of 60 MB"; record "$build/bench/LongLineBench" 60

echo "== grade report"
step="starting the private print service"
# Taken apart from the eval, so that a service that does not start stops the benchmark here
# rather than letting the report go to the machine's own default printer.
service=$(VANTELLE_PRINT_SERVICE_OWNER=$$ "$tools/print-service.sh" start)
eval "$service"
PATH=/usr/sbin:$PATH cupsdisable VantelleTest
step="the grade-report benchmark"
# The user's own default printer (LPDEST, PRINTER, ~/.cups/lpoptions) must not stand in for
# the private one.
record env -u LPDEST -u PRINTER HOME="$VANTELLE_PRINT_SERVICE" QT_QPA_PLATFORM=offscreen \
    "$build/bench/ReportBench"

echo "== start-up"
step="starting Xvfb and openbox"
start_x_session
step="the start-up benchmark"
# In a session bus of its own, as every desktop session has one: without it, Qt's screen-reader
# link would start a helper program at every start, trying to find a bus, and time that instead.
VANTELLE_DRIVE_A=$work record dbus-run-session -- "$build/bench/StartUpBench" \
    "$build/vantelle" "Quenmoor Course Vantelle" "$build/bench/EmptyWindow" "Empty Qt Window"

# A goal line ends in "met", "NOT MET" or "within noise (a–b)" (bench/Goal.h says how each is
# judged); only NOT MET fails.
verdicts=': (met|NOT MET|within noise \(.*\))$'
goals=$(grep -cE "$verdicts" "$figures" || true)
met=$(grep -cE ': met$' "$figures" || true)
noisy=$(grep -E ': within noise \(.*\)$' "$figures" || true)
missed=$(grep -E ': NOT MET$' "$figures" || true)
lines() { if [ -z "$1" ]; then echo 0; else grep -c . <<<"$1"; fi; }
if [ -n "$noisy" ]; then
    echo "== within noise (these runs cannot tell whether the goal is met):"
    echo "$noisy"
fi
if [ -n "$missed" ]; then
    echo "== NOT MET:"
    echo "$missed"
fi
echo "== $(lines "$missed") of $goals goals NOT MET ($met met, $(lines "$noisy") within noise)"
[ -z "$missed" ] || exit 1
