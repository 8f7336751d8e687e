#!/bin/bash
# Tries the grades file the hard way, each row a check that passes or fails: writers killed in
# the middle of appending long names (no record damaged or glued to another, none lost of the
# writer that finishes), many writers at once with a reader (every record there, in order,
# none torn, the reader never seeing half a record), and one append or reading against each
# fault (full disk, file-size limit, pipe, /dev/zero, /dev/full, folder, link to nothing,
# read-only folder, held lock, unfinished last line): the message the user would see, the time
# to it, and the file byte-identical afterwards (or, where the append succeeds, read back
# whole). Then every executable script in tools/faults/, each a row of its own that prints
# PASS or FAIL lines and exits non-zero on a failure; it gets BUILD_FOLDER as its argument, and
# VANTELLE_FAULTS_QUICK=1 in the environment with --quick (else 0).
#
# Runs as any user. A row that needs another user (a read-only folder: root writes anyway)
# runs, when started as root, as the user nobody, and says so; started as a normal user it runs
# as that user. Exits 1 when any row fails, 2 when it cannot run at all.
# Uses the helpers built in BUILD_FOLDER/tests.
# Usage: tools/fault-injection.sh [--quick] BUILD_FOLDER [KILLS (250; 20 quick)]
#                                 [WRITERS×APPENDS (8x10000; 4x500 quick)]
set -uo pipefail
quick=0
if [ "${1:-}" = --quick ]; then
    quick=1
    shift
fi
[ $# -ge 1 ] || { echo "usage: $0 [--quick] BUILD_FOLDER [KILLS] [WRITERSxAPPENDS]" >&2; exit 2; }
build=$(realpath "$1")
tools=$(dirname "$(realpath "$0")")
if [ "$quick" = 1 ]; then kills=${2:-20}; load=${3:-4x500}; else kills=${2:-250}; load=${3:-8x10000}; fi
helpers=$build/tests
for helper in append_records check_records grades_file_probe libfull_disk.so; do
    [ -e "$helpers/$helper" ] || { echo "$helpers/$helper is missing: build first (make build)" >&2; exit 2; }
done
for command in flock prlimit mkfifo runuser sha256sum; do
    command -v "$command" >/dev/null ||
        { echo "$command is missing: install the Debian package util-linux or coreutils" >&2; exit 2; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/vantelle-faults-XXXXXX")
chmod 755 "$work"
holder=
cleanup() {
    [ -z "$holder" ] || { kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null; }
    chmod -R u+rwx "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export VANTELLE_DRIVE_A=$work/drive QT_QPA_PLATFORM=offscreen
grades=$VANTELLE_DRIVE_A/grades.dat
failures=0

# pass|fail ROW DETAILS
verdict() {
    if [ "$1" = pass ]; then
        printf 'PASS %s: %s\n' "$2" "$3"
    else
        printf 'FAIL %s: %s\n' "$2" "$3"
        failures=$((failures + 1))
    fi
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
fresh_drive() { rm -rf "$VANTELLE_DRIVE_A"; mkdir -p "$VANTELLE_DRIVE_A"; }
# A regular file's bytes, or what stands at the path (a pipe is never read: it would block).
fingerprint() {
    if [ -f "$grades" ] && [ ! -c "$grades" ]; then sha256sum <"$grades"
    elif [ -e "$grades" ] || [ -L "$grades" ]; then stat -c '%F' "$grades"
    else echo absent; fi
}

# Writers killed at random moments. The longer names are just under the longest line the
# reader takes whole (128 KiB), so that each append takes more than one write of a pipe's size.
echo "== writers killed at random moments ($kills kills each)"
for length in 98000 131000; do
    fresh_drive
    start=$(now_ms)
    for ((i = 0; i < kills; i++)); do
        "$helpers/append_records" "kill$i" 50 "$length" &
        pid=$!
        sleep "0.0$((RANDOM % 60 + 10))"
        kill -KILL "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    "$helpers/append_records" "after" 5 "$length"
    finisher=$?
    outcome=$("$helpers/check_records" --in-order)
    after=$(grep -c '^"after-[0-4]x*","A"'$'\r''$' "$grades")
    row="$length-character names"
    details="$outcome; $after of the last writer's 5 records; $(($(now_ms) - start)) ms"
    if [ "$finisher" = 0 ] && [ "$after" = 5 ] && [[ "$outcome" == *" 0 damaged, 0 writers out of order" ]]; then
        verdict pass "$row" "$details"
    else
        verdict fail "$row" "$details (goal: 0 damaged or glued, no writer's record missing before its last, all 5 of the last writer's)"
    fi
done

writers=${load%x*}
appends=${load#*x}
echo "== $writers writers × $appends appends at once, a reader reading all the while"
fresh_drive
start=$(now_ms)
pids=()
for ((w = 0; w < writers; w++)); do
    "$helpers/append_records" "writer$w" "$appends" &
    pids+=($!)
done
reads=0
partial=0
while kill -0 "${pids[@]}" 2>/dev/null; do
    seen=$("$helpers/check_records" 2>&1) || true
    reads=$((reads + 1))
    case "$seen" in *" 0 torn, 0 damaged"*) ;; *) partial=$((partial + 1)); echo "  reader saw: $seen" ;; esac
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
milliseconds=$(($(now_ms) - start))
outcome=$("$helpers/check_records" --in-order)
details="$outcome; $failed writers failed; the reader read the file $reads times and saw a partial record $partial times; $milliseconds ms, $((writers * appends * 1000 / (milliseconds + 1))) appends per second"
if [ "$outcome" = "$((writers * appends)) whole, 0 torn, 0 damaged, 0 writers out of order" ] &&
    [ "$failed" = 0 ] && [ "$partial" = 0 ]; then
    verdict pass "concurrent appends" "$details"
else
    verdict fail "concurrent appends" "$details (goal: $((writers * appends)) whole, in order, nothing torn or damaged, no writer failed, no partial record seen)"
fi

echo "== one append or reading against each fault"
# probe ROW OPERATION MESSAGE_PATTERN MAX_MS CHANGE [COMMAND PREFIX...]
# The message must match the extended regular expression MESSAGE_PATTERN and arrive within
# MAX_MS (MIN-MAX for a wait that must last); CHANGE is "identical" when the file must stay as
# it was, or the records ("A B") the file must read back as after the operation.
probe() {
    local row="$1 ($2)" operation=$2 pattern=$3 limit=$4 change=$5
    shift 5
    local before after outcome message ms low=0 high problems=()
    before=$(fingerprint)
    outcome=$("$@" "$helpers/grades_file_probe" "$operation" 2>&1)
    after=$(fingerprint)
    message=${outcome%$'\t'*}
    ms=${outcome##*$'\t'}
    ms=${ms% ms}
    if [[ "$limit" == *-* ]]; then low=${limit%-*}; high=${limit#*-}; else high=$limit; fi
    [[ "$message" =~ ^($pattern)$ ]] || problems+=("the message should match /$pattern/")
    if ! [[ "$ms" =~ ^[0-9]+$ ]] || [ "$ms" -lt "$low" ] || [ "$ms" -gt "$high" ]; then
        problems+=("the time should be $limit ms")
    fi
    if [ "$change" = identical ]; then
        [ "$before" = "$after" ] || problems+=("the file changed")
    else
        local letters
        letters=$("$helpers/check_records" --letters 2>&1)
        [ "$letters" = "$change" ] || problems+=("the file reads back as '$letters', not '$change'")
    fi
    local details="$message; ${ms} ms; file $([ "$before" = "$after" ] && echo identical || echo changed)"
    [ "$change" = identical ] || details="$details, read back with the letters '$letters'"
    if [ ${#problems[@]} -eq 0 ]; then
        verdict pass "$row" "$details"
    else
        verdict fail "$row" "$details: $(IFS=';'; echo "${problems[*]}")"
    fi
}
record='"Ann","A"\r\n'
at_once=2000

fresh_drive
printf "$record" >"$grades"
probe "full disk, 3 bytes of room" append 'Cannot write to .*/grades\.dat: the disk is full\. .+' $at_once identical \
    env LD_PRELOAD="$helpers/libfull_disk.so" VANTELLE_DISK_ROOM=3
probe "full disk, no room" append 'Cannot write to .*/grades\.dat: the disk is full\. .+' $at_once identical \
    env LD_PRELOAD="$helpers/libfull_disk.so" VANTELLE_DISK_ROOM=0
probe "file-size limit" append 'Cannot write to .*/grades\.dat: the file has grown too large\. .+' $at_once identical \
    prlimit --fsize=$(($(stat -c %s "$grades") + 4)) --
probe "a record there" append ok $at_once "A B"

fresh_drive
mkfifo "$grades"
probe "pipe" append 'Cannot write to .*/grades\.dat: it is a pipe, not a file\. .+' $at_once identical
probe "pipe" read 'Cannot read .*/grades\.dat: it is a pipe, not a file\. .+' $at_once identical
fresh_drive
ln -s /dev/zero "$grades"
probe "link to /dev/zero" read 'Cannot read .*/grades\.dat: it is a device, not a file\. .+' $at_once identical
probe "link to /dev/zero" append 'Cannot write to .*/grades\.dat: it is a device, not a file\. .+' $at_once identical
fresh_drive
ln -s /dev/full "$grades"
probe "link to /dev/full" append 'Cannot write to .*/grades\.dat: it is a device, not a file\. .+' $at_once identical
fresh_drive
mkdir "$grades"
probe "folder" append 'Cannot write to .*/grades\.dat: it is a folder, not a file\. .+' $at_once identical
probe "folder" read 'Cannot read .*/grades\.dat: it is a folder, not a file\. .+' $at_once identical
fresh_drive
ln -s "$VANTELLE_DRIVE_A/elsewhere/grades.dat" "$grades"
probe "link to nothing" append 'Cannot write to .*/grades\.dat: it is a link to .*/elsewhere/grades\.dat, which does not exist\. .+' $at_once identical
probe "link to nothing" read 'Cannot read .*/grades\.dat: it is a link to .*/elsewhere/grades\.dat, which does not exist\. .+' $at_once identical

# An unfinished last line, or a stray CR at its end: the new record never joins it.
for ending in '' '\r'; do
    fresh_drive
    printf '"Ann","A"'"$ending" >"$grades"
    probe "last line ended by '${ending:-nothing}'" append ok $at_once "A B"
done

# Root writes to a read-only folder anyway: the row needs a user without that power.
fresh_drive
as_user=()
row="read-only folder, no file yet"
if [ "$(id -u)" -eq 0 ]; then
    as_user=(runuser -u nobody --)
    # The helpers must be reachable by that user wherever the build folder is.
    cp "$helpers/grades_file_probe" "$work/grades_file_probe"
    chmod 755 "$work/grades_file_probe"
    row="$row, as the user nobody since root may write anyway"
fi
chmod 555 "$VANTELLE_DRIVE_A"
probe_helpers=$helpers
[ "$(id -u)" -ne 0 ] || helpers=$work
probe "$row" append 'Cannot write to .*/grades\.dat: permission denied\. .+' $at_once identical \
    "${as_user[@]}" env VANTELLE_DRIVE_A="$VANTELLE_DRIVE_A"
helpers=$probe_helpers
chmod 755 "$VANTELLE_DRIVE_A"

fresh_drive
printf "$record" >"$grades"
# The holder is the process that holds the lock, so that stopping it frees the lock at once.
(exec 9>>"$grades" && flock 9 && exec sleep 30) &
holder=$!
for ((i = 0; i < 100; i++)); do
    flock -n "$grades" true 2>/dev/null || break
    sleep 0.05
done
# The program waits about three seconds for a lock another program holds, then says so.
probe "lock held by another program" append 'Cannot (write to|read) .*/grades\.dat: it is in use by another program\. .+' 2900-8000 identical
probe "lock held by another program" read 'Cannot (write to|read) .*/grades\.dat: it is in use by another program\. .+' 2900-8000 identical
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
holder=

scripts=()
for script in "$tools"/faults/*; do
    [ -f "$script" ] && [ -x "$script" ] && scripts+=("$script")
done
if [ ${#scripts[@]} -gt 0 ]; then
    echo "== rows of their own (tools/faults/)"
    for script in "${scripts[@]}"; do
        VANTELLE_FAULTS_QUICK=$quick "$script" "$build"
        status=$?
        [ "$status" = 0 ] || verdict fail "$(basename "$script")" "exited with status $status"
    done
fi

if [ "$failures" -gt 0 ]; then
    echo "make faults: $failures rows FAILED"
    exit 1
fi
echo "make faults: every row passed"
