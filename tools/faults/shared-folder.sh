#!/bin/bash
# The grades file in a folder that other users can write, and what a power cut or an odd file
# can leave in it: one row per check, printed as "PASS what: what was measured" or "FAIL ...",
# and a non-zero exit when any row fails. Rows that need a second user (its links and files are
# made with chown, its steps run with runuser) run only as root; as a normal user each says it
# was skipped because this is not root. Runs as any user; uses the helpers in BUILD_FOLDER/tests.
# Usage: tools/faults/shared-folder.sh BUILD_FOLDER   (FAULTS_OTHER_USER: the second user, nobody)
set -uo pipefail
build=$(realpath "$1")
other=${FAULTS_OTHER_USER:-nobody}
work=$(mktemp -d "${TMPDIR:-/tmp}/vantelle-shared-folder-XXXXXX")
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
# The second user must reach the helpers wherever the build folder is (under /root, say).
mkdir "$work/helpers"
cp "$build/tests/grades_file_probe" "$build/tests/print_records" "$work/helpers/"
chmod 755 "$work/helpers" "$work/helpers/"*
helpers=$work/helpers
export QT_QPA_PLATFORM=offscreen VANTELLE_DRIVE_A=$work/drive
grades=$VANTELLE_DRIVE_A/grades.dat
private=$work/private.txt # one of the user's own files, such as ~/.bashrc
record='"Xavier Long","B"\r\n'
as_root=false
[ "$(id -u)" -eq 0 ] && as_root=true
source "$(dirname "$0")/rows.sh"
skipped() { echo "SKIP $1: needs a second user, and this is not root"; }
fresh_drive() { # MODE
    rm -rf "$VANTELLE_DRIVE_A"
    mkdir "$VANTELLE_DRIVE_A"
    chmod "$1" "$VANTELLE_DRIVE_A"
    printf '"Secret","A"\r\n' >"$private"
    chmod 600 "$private"
}
sum() { sha256sum <"$1" | cut -c1-16; }
# One append or reading as the windows make it: "message or ok<TAB>N ms".
probe() { "$@" "$helpers/grades_file_probe" "${probe_operation:-append}" 2>&1; }
refused_row() { # WHAT OPERATION EXPECTED-WORDS FILE-THAT-MUST-STAY
    local what=$1 operation=$2 words=$3 kept=$4 before outcome after
    before=$(sum "$kept")
    outcome=$(probe_operation=$operation probe)
    after=$(sum "$kept")
    [[ $outcome == *"$words"* ]] && [ "$before" = "$after" ]
    row $? "$what ($operation)" \
        "${outcome//$'\t'/; }; $kept $([ "$before" = "$after" ] && echo unchanged || echo CHANGED)"
}

# What the owner of another user's grades file could do, as the message says it.
declare -A owner_could=([append]="read every grade." [read]="have written any grades into it.")

echo "== another user's link or file in a folder that others can write"
for operation in append read; do
    for mode in 777 1777 770; do
        what="another user's link to a private file, folder mode $mode"
        if $as_root; then
            fresh_drive "$mode"
            ln -s "$private" "$grades"
            chown -h "$other" "$grades"
            refused_row "$what" "$operation" "is a link made by another user" "$private"
        else
            skipped "$what ($operation)"
        fi
        what="another user's file (mode 666) made first, folder mode $mode"
        if $as_root; then
            fresh_drive "$mode"
            printf '"Theirs","C"\r\n' >"$grades"
            chmod 666 "$grades"
            chown "$other" "$grades"
            refused_row "$what" "$operation" "belongs to another user, who could ${owner_could[$operation]}" \
                "$grades"
        else
            skipped "$what ($operation)"
        fi
    done
done

if ! $as_root; then
    # A normal user can make nothing another user's; root's own folders, which root can write,
    # hold a link and a file of another user all the same.
    echo "== (as a normal user) the user's own link into a folder of root's"
    for operation in append read; do
        fresh_drive 777
        ln -s /dev/stdin "$grades"
        refused_row "own link to root's link /dev/stdin" "$operation" \
            "/dev/stdin is a link made by another user" "$private"
        fresh_drive 777
        ln -s /etc/passwd "$grades"
        refused_row "own link to root's file /etc/passwd" "$operation" \
            "/etc/passwd belongs to another user, who could ${owner_could[$operation]}" /etc/passwd
    done
fi

echo "== another user's link on the way to the grades file"
# The user's other course keeps its grades in a private folder of its own; the other user points
# a link there: the drive folder itself, or the folder the user's own link goes through.
course=$work/other-course
for operation in append read; do
    for where in "drive folder" "folder on the way"; do
        what="the $where is another user's link to a private folder"
        rm -rf "$course"
        mkdir -m 700 "$course"
        printf '"Other","A"\r\n' >"$course/grades.dat"
        chmod 600 "$course/grades.dat"
        fresh_drive 1777
        if $as_root; then
            if [ "$where" = "drive folder" ]; then
                ln -s "$course" "$VANTELLE_DRIVE_A/drive"
                chown -h "$other" "$VANTELLE_DRIVE_A/drive"
                drive=$VANTELLE_DRIVE_A/drive
            else
                ln -s data/grades.dat "$grades"
                ln -s "$course" "$VANTELLE_DRIVE_A/data"
                chown -h "$other" "$VANTELLE_DRIVE_A/data"
                drive=$VANTELLE_DRIVE_A
            fi
        else
            # Root's link /dev/fd, in root's folder /dev, stands for the other user's.
            what="$what (root's /dev/fd)"
            if [ "$where" = "drive folder" ]; then
                drive=/dev/fd
            else
                ln -s /dev/fd/grades.dat "$grades"
                drive=$VANTELLE_DRIVE_A
            fi
        fi
        saved=$VANTELLE_DRIVE_A
        VANTELLE_DRIVE_A=$drive refused_row "$what" "$operation" "is a link made by another user" \
            "$course/grades.dat"
        VANTELLE_DRIVE_A=$saved
    done
done

echo "== the user's own file, reachable by others in a folder they can write"
for operation in append read; do
    fresh_drive 1777
    ln "$private" "$grades"
    refused_row "a second name (hard link) of one of the user's files" "$operation" \
        "is one file with 2 names (a hard link)" "$private"
done
fresh_drive 1777
printf '"Mine","C"\r\n' >"$grades"
chmod 644 "$grades"
refused_row "own grades file that everyone may read (mode 644)" append \
    "so every user of this computer could read the grades in it." \
    "$grades"

echo "== the user's own links keep working"
for mode in 700 777; do
    fresh_drive "$mode"
    ln -s "$private" "$grades"
    expected=$(printf "\"Secret\",\"A\"\r\n$record" | sha256sum | cut -c1-16)
    outcome=$(probe)
    [ "$(sum "$private")" = "$expected" ]
    row $? "own link in a folder of mode $mode (append)" \
        "${outcome//$'\t'/; }; record $([ "$(sum "$private")" = "$expected" ] && echo "added to the linked file" || echo MISSING)"
done

echo "== lines holding NUL bytes (what a power cut can leave after the last sync)"
fresh_drive 700
printf '"Ann","A"\r\n"\0\0\0\0","B"\r\n\0\0\0\0\0\0\r\n"Bo","C"\r\n' >"$grades"
records=$("$helpers/print_records")
graded=$(grep -c -v '^-' <<<"$records")
damaged=$(grep -c '^-' <<<"$records")
[ "$graded" -eq 2 ] && [ "$damaged" -eq 2 ] && ! grep -q $'^B\t' <<<"$records"
row $? "NUL name and NUL line read as damaged lines" \
    "$graded graded records (goal 2), $damaged damaged lines (goal 2)"

fresh_drive 700
printf '"Ann","A"\r\n"\0\0\0\0\0' >"$grades"
outcome=$(probe)
expected=$(printf "\"Ann\",\"A\"\r\n\"\0\0\0\0\0\r\n$record" | sum /dev/stdin)
last=$("$helpers/print_records" | tail -n 1)
[ "$(sum "$grades")" = "$expected" ] && [ "$last" = $'B\tXavier Long' ]
row $? "append after a NUL tail without a line end" \
    "${outcome//$'\t'/; }; last record read back: ${last//$'\t'/ }; bytes $([ "$(sum "$grades")" = "$expected" ] && echo "exactly before + CR LF + record" || echo WRONG)"

echo "== a grades file that may be written but not read"
fresh_drive 700
printf '"Ann","A"\r\n"Tor' >"$grades"
before=$(sum "$grades")
chmod 200 "$grades"
run_as=()
if $as_root; then
    # Root reads any file; the user here is the second user, who owns the folder and the file.
    chown -R "$other" "$VANTELLE_DRIVE_A"
    run_as=(runuser -u "$other" -- env VANTELLE_DRIVE_A="$VANTELLE_DRIVE_A")
fi
outcome=$(probe "${run_as[@]}")
chmod 600 "$grades"
[[ $outcome == *"may be written but not read"* ]] && [ "$(sum "$grades")" = "$before" ]
row $? "unfinished last line of a write-only file (append)" \
    "${outcome//$'\t'/; }; file $([ "$(sum "$grades")" = "$before" ] && echo unchanged || echo "CHANGED (record joined to the last line)")"

echo "== $failed rows failed"
[ "$failed" -eq 0 ]
