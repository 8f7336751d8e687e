# One verdict line of a fault script, sourced by the scripts here (not executable, so that
# make faults does not run it as a script of its own). Counts failures in `failed`.
failed=0

row() { # CONDITION-STATUS WHAT MEASURED
    if [ "$1" -eq 0 ]; then
        echo "PASS $2: $3"
    else
        echo "FAIL $2: $3"
        failed=$((failed + 1))
    fi
}
