#!/bin/bash
# Builds the named targets (all of them when none is named) in a configured build folder and
# shows only what is worth reading: each file compiled or linked, and every compiler message.
# The build system's own chatter (targets already built, code generators that found nothing to
# do, dependency scans, configure information) is left out, so a build with nothing to do prints
# nothing. Fails as the build does.
# Usage: tools/build.sh BUILD_FOLDER JOBS [TARGET...]
set -euo pipefail
build=$1
jobs=$2
shift 2
targets=()
for target in "$@"; do targets+=(--target "$target"); done
# make names each folder it enters; other generators take no such option.
native=()
[ -f "$build/Makefile" ] && native=(-- --no-print-directory)

set +e
cmake --build "$build" -j "$jobs" "${targets[@]}" "${native[@]}" 2>&1 |
    grep --line-buffered -Ev \
        -e '^\[ *[0-9]+%\] (Built target|Automatic (MOC|RCC|UIC)|Running AUTOMOC)' \
        -e '^(Consolidate compiler generated dependencies|Scanning dependencies) ' \
        -e '^Dependee .* is newer than depender' -e '^-- ' \
        -e '^g?make(\[[0-9]+\])?: (Entering|Leaving) directory'
exit "${PIPESTATUS[0]}"
