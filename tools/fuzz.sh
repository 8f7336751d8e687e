#!/bin/bash
# Builds the fuzz harnesses with clang in their own build folder, replays each seed corpus, then
# runs each harness for SECONDS (default: FUZZ_SECONDS, else 60) and prints its figures. A
# finding (a crash, a sanitizer report, a broken invariant, a slow or memory-hungry input)
# fails the script; its input is kept in the build folder's findings/ to become a corpus entry
# and a regression test.
# Usage: tools/fuzz.sh [SECONDS] [BUILD_FOLDER]   (default build folder: build-fuzz)
set -euo pipefail
seconds=${1:-${FUZZ_SECONDS:-60}}
root=$(dirname "$(dirname "$(realpath "$0")")")
build=$(realpath -m "${2:-$root/build-fuzz}")
harnesses=(TextToNumberFuzz LetterGradeFuzz GradesFileFuzz PrintLinesFuzz)

if [ ! -f "$build/CMakeCache.txt" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DVANTELLE_FUZZ=ON \
        -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" >/dev/null

findings="$build/findings"
mkdir -p "$findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Linear time and memory: an input that takes over 10 s or 2 GB is a finding.
limits=(-timeout=10 -rss_limit_mb=2048 -max_len=4096 "-artifact_prefix=$findings/")
status=0
for harness in "${harnesses[@]}"; do
    program="$build/tests/fuzz/$harness"
    seeds="$root/tests/fuzz/corpus/$harness"
    work=$(mktemp -d)
    log="$build/$harness.log"

    if ! "$program" "${limits[@]}" -runs=0 "$seeds" >"$log" 2>&1; then
        echo "$harness: replaying the corpus FAILED (see $log)"
        status=1
        rm -rf "$work"
        continue
    fi
    if "$program" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        "$work" "$seeds" >"$log" 2>&1; then
        result=ok
    else
        result="FINDING (see $log and $findings)"
        status=1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    memory=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -1)
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    echo "$harness: ${seconds} s, ${runs:-?} runs, ${speed:-?} per second," \
        "coverage ${coverage:-?} edges, peak ${memory:-?} MB, $(ls "$work" | wc -l) inputs" \
        "kept: $result"
    rm -rf "$work"
done
exit $status
