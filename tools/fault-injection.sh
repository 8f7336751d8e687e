#!/bin/bash
# Tries the grades file the hard way and prints what happened, measured: writers killed in the
# middle of appending long names, many writers at once with a reader, and one append or reading
# against each fault (full disk, file-size limit, pipe, /dev/zero, folder, link to nothing,
# read-only folder, held lock): the message, the time to it, and whether the file stayed
# byte-identical. Uses the helpers built in BUILD_FOLDER/tests. Not a test: it prints figures.
# Usage: tools/fault-injection.sh BUILD_FOLDER [KILLS (default 250)] [WRITERS×APPENDS (8x10000)]
set -uo pipefail
build=$(realpath "$1")
kills=${2:-250}
load=${3:-8x10000}
helpers=$build/tests
work=$(mktemp -d "${TMPDIR:-/tmp}/vantelle-faults-XXXXXX")
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
export VANTELLE_DRIVE_A=$work/drive QT_QPA_PLATFORM=offscreen
grades=$VANTELLE_DRIVE_A/grades.dat

fresh_drive() { rm -rf "$VANTELLE_DRIVE_A"; mkdir -p "$VANTELLE_DRIVE_A"; }
# A regular file's bytes, or what stands at the path (a pipe is never read: it would block).
fingerprint() {
    if [ -f "$grades" ] && [ ! -c "$grades" ]; then sha256sum <"$grades"
    elif [ -e "$grades" ] || [ -L "$grades" ]; then stat -c '%F' "$grades"
    else echo absent; fi
}

echo "== writers killed at random moments ($kills kills, names of 98,000 and 1,048,576 characters)"
for length in 98000 1048576; do
    fresh_drive
    start=$(date +%s.%N)
    for ((i = 0; i < kills; i++)); do
        "$helpers/append_records" "kill$i" 50 "$length" &
        pid=$!
        sleep "0.0$((RANDOM % 60 + 10))"
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    "$helpers/append_records" "after" 5 "$length"
    printf '  %8d-character names: %s (goal: 0 damaged; a torn record stands alone on its line)' \
        "$length" "$("$helpers/check_records")"
    printf ', %.0f s\n' "$(echo "$(date +%s.%N) - $start" | bc)"
done

writers=${load%x*}
appends=${load#*x}
echo "== $writers writers × $appends appends at once, a reader reading all the while"
fresh_drive
start=$(date +%s.%N)
pids=()
for ((w = 0; w < writers; w++)); do
    "$helpers/append_records" "writer$w" "$appends" &
    pids+=($!)
done
reads=0
partial=0
while kill -0 "${pids[@]}" 2>/dev/null; do
    verdict=$("$helpers/check_records" 2>&1) || true
    reads=$((reads + 1))
    case "$verdict" in *" 0 torn, 0 damaged"*) ;; *) partial=$((partial + 1)); echo "  reader saw: $verdict" ;; esac
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
seconds=$(echo "$(date +%s.%N) - $start" | bc)
echo "  $("$helpers/check_records" --in-order) (goal: $((writers * appends)) whole)"
printf '  %d writers failed; the reader read the file %d times and saw a partial record %d times; %.1f s, %.0f appends per second\n' \
    "$failed" "$reads" "$partial" "$seconds" "$(echo "$writers * $appends / $seconds" | bc -l)"

echo "== one append or reading against each fault (message; time; file byte-identical?)"
probe() { # WHAT OPERATION [COMMAND PREFIX...]
    local what=$1 operation=$2
    shift 2
    local before after outcome
    before=$(fingerprint)
    outcome=$("$@" "$helpers/grades_file_probe" "$operation" 2>&1)
    after=$(fingerprint)
    printf '  %-34s %-7s %s; %s\n' "$what" "$operation" "${outcome//$'\t'/; }" \
        "$([ "$before" = "$after" ] && echo identical || echo CHANGED)"
}
record='"Ann","A"\r\n'

fresh_drive
printf "$record" >"$grades"
probe "full disk (3 bytes of room)" append env LD_PRELOAD="$build/tests/libfull_disk.so" VANTELLE_DISK_ROOM=3
probe "full disk (no room)" append env LD_PRELOAD="$build/tests/libfull_disk.so" VANTELLE_DISK_ROOM=0
probe "file-size limit" append prlimit --fsize=$(($(stat -c %s "$grades") + 4)) --

fresh_drive
mkfifo "$grades"
probe "pipe" append
probe "pipe" read
fresh_drive
ln -s /dev/zero "$grades"
probe "link to /dev/zero" read
probe "link to /dev/zero" append
fresh_drive
ln -s /dev/full "$grades"
probe "link to /dev/full" append
fresh_drive
mkdir "$grades"
probe "folder" append
probe "folder" read
fresh_drive
ln -s "$VANTELLE_DRIVE_A/elsewhere/grades.dat" "$grades"
probe "link to nothing" append
probe "link to nothing" read

fresh_drive
user_prefix=()
if [ "$(id -u)" -eq 0 ]; then
    if id cloudsdk >/dev/null 2>&1; then
        chown cloudsdk "$VANTELLE_DRIVE_A"
        user_prefix=(runuser -u cloudsdk --)
    else
        echo "  (read-only folder: no normal user to run as; root writes anyway)"
    fi
fi
chmod 500 "$VANTELLE_DRIVE_A"
probe "read-only folder, no file yet" append "${user_prefix[@]}" env VANTELLE_DRIVE_A="$VANTELLE_DRIVE_A"
chmod 700 "$VANTELLE_DRIVE_A"

fresh_drive
printf "$record" >"$grades"
flock "$grades" sleep 10 &
holder=$!
sleep 0.2
probe "lock held by another program" append
probe "lock held by another program" read
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
exit 0
