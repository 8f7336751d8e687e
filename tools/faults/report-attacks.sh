#!/bin/bash
# Names made to spoof the printed report: each is written to the grades file with the grade E,
# the report is printed into a PDF file, and the page is read back with pdftotext -bbox. A row
# passes when nothing but the record's own E stands under the heading "Grade", the E stands on
# the name's first line, and the name reads in the order it was stored. Then a grades file of
# 4 MiB of NUL bytes (what a power cut can leave) must report within 60 seconds.
# One row per check, printed as "PASS what: what was measured" or "FAIL ...", and a non-zero
# exit when any row fails. Runs as any user; uses print_report in BUILD_FOLDER/tests.
# Usage: tools/faults/report-attacks.sh BUILD_FOLDER
set -uo pipefail
build=$(realpath "$1")
report=$build/tests/print_report
[ -x "$report" ] || { echo "$report is missing: build first (make build)" >&2; exit 2; }
command -v pdftotext >/dev/null || { echo "pdftotext is missing: install poppler-utils" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/vantelle-report-attacks-XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen VANTELLE_DRIVE_A=$work/drive
mkdir "$VANTELLE_DRIVE_A"
grades=$VANTELLE_DRIVE_A/grades.dat
source "$(dirname "$0")/rows.sh"

# The words of the report's first page as "left top text", one a line.
words() {
    pdftotext -f 1 -l 1 -bbox "$1" - |
        sed -n 's/.*<word xMin="\([0-9.]*\)" yMin="\([0-9.]*\)"[^>]*>\(.*\)<\/word>.*/\1 \2 \3/p'
}

# NAME-BYTES (printf format) EXPECTED-WORDS-OF-THE-NAME WHAT
attack() {
    printf "\"$1\",\"E\"\r\n" >"$grades"
    local pdf=$work/report.pdf
    if ! "$report" "$pdf" >"$work/message" 2>&1; then
        row 1 "$3" "the report failed: $(cat "$work/message")"
        return
    fi
    local found
    found=$(words "$pdf" | awk -v expected="$2" '
        { left[NR] = $1; top[NR] = $2; text = $3; for (i = 4; i <= NF; i++) text = text " " $i
          word[NR] = text; if (text == "Grade" && !grade) { grade = $1; heading = $2 } }
        END {
            for (n = 1; n <= NR; n++) {
                if (top[n] <= heading) continue
                if (left[n] + 0 >= grade - 1) {
                    under = under (under ? "," : "") word[n]; if (word[n] == "E") eTop = top[n]
                    continue
                }
                if (first == "" || top[n] + 0 < first + 0) first = top[n]
                name = name (name ? " " : "") word[n]
            }
            ok = under == "E" && eTop == first && name == expected
            printf "%s|under Grade: %s; grade on the name'"'"'s first line: %s; name read: %s\n",
                   ok ? "ok" : "bad", under, eTop == first ? "yes" : "no", name
        }')
    [ "${found%%|*}" = ok ]
    row $? "$3" "${found#*|}"
}

echo "== names that try to put something under Grade"
attack 'Hal            A' 'Hal A' "a fake grade after spaces"
attack 'Hal\t\tA' 'Hal A' "a fake grade after two tabs"
attack 'Ivy\xe2\x80\xa8Smith' 'Ivy Smith' "a line separator in the name"
attack 'Ivy\xe2\x80\xa9Smith\xc2\x85Jo' 'Ivy Smith Jo' "a paragraph separator and NEL in the name"
attack '\xe2\x80\xaeEvE yllaM' 'EvE yllaM' "a right-to-left override in the name"
attack '\xe2\x81\xa7EvE yllaM\xe2\x81\xa9' 'EvE yllaM' "a right-to-left isolate in the name"

echo "== a grades file of NUL bytes"
head -c $((4 * 1024 * 1024)) /dev/zero >"$grades"
start=$(date +%s%N)
timeout 60 "$report" "$work/report.pdf" >"$work/message" 2>&1
status=$?
seconds=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.1f", ns / 1e9 }')
row $status "4 MiB of NUL bytes reported within 60 s" "status $status after $seconds s"

exit $((failed > 0))
