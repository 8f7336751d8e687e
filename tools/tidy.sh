#!/bin/bash
# Runs clang-tidy, with the checks chosen in .clang-tidy, over the program's own sources as the
# build folder's compile_commands.json compiles them; prints each finding and fails on any.
# The tests and benchmarks are left out (see .clang-tidy).
# Usage: tools/tidy.sh BUILD_FOLDER JOBS
set -euo pipefail
build=$(realpath "$1")
jobs=$2
cd "$(dirname "$0")/.."
# A build folder configured before the project asked for compile_commands.json gets it here.
[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" >/dev/null
mapfile -t sources < <(find grading records report runtime startup windows -name '*.cpp' | sort)
sources+=(main.cpp)
# One clang-tidy per file, its findings printed together; the count of warnings each prints
# on its own is left out.
tidy_one() {
    local output
    if ! output=$(clang-tidy -p "$1" --quiet --warnings-as-errors='*' "$2" 2>&1); then
        grep -v -E '^[0-9]+ (warnings?|errors?)( and [0-9]+ errors?)? generated\.$' <<<"$output"
        return 1
    fi
}
export -f tidy_one
if printf '%s\0' "${sources[@]}" | xargs -0 -P "$jobs" -I{} bash -c 'tidy_one "$0" "$1"' "$build" {}; then
    echo "clang-tidy: ${#sources[@]} files, no findings"
else
    echo "clang-tidy: findings above (checks chosen in .clang-tidy)" >&2
    exit 1
fi
