#!/bin/sh
# Every row of tests/support/MessageTable.h is produced by some test: its situation, in double
# quotes, appears in a test's source (a messageText call or a data row named after it). A row
# that no test names is a message whose words no test holds the program to.
set -eu
tests=$(dirname "$0")
table="$tests/support/MessageTable.h"
rows=$(sed -n 's/^    {"\([^"]*\)".*/\1/p' "$table")
[ -n "$rows" ] || { echo "FAIL: no rows found in $table"; exit 1; }
unused=0
count=0
while IFS= read -r situation; do
    count=$((count + 1))
    if ! grep -rqF -- "\"$situation\"" "$tests"/*.cpp; then
        echo "FAIL: no test produces the message for \"$situation\""
        unused=1
    fi
done <<ROWS
$rows
ROWS
[ "$unused" = 0 ] && echo "PASS: each of the $count rows is produced by a test"
exit "$unused"
