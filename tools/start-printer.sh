#!/bin/bash
# Starts the CUPS print service with a PDF printer as the default printer, keeping every
# submitted document in the spool folder so tests can read back what was sent. Run as root
# (CI and the development machines are); used by .ci/run before the tests.
set -euo pipefail

printer=VantellePDF
conf=/etc/cups/cupsd.conf

if ! grep -q '^PreserveJobFiles Yes' "$conf"; then
    sed -i '/^PreserveJobFiles/d' "$conf"
    echo 'PreserveJobFiles Yes' >>"$conf"
    pkill -x cupsd 2>/dev/null && sleep 1 || true
fi
if ! lpstat -r 2>/dev/null | grep -q 'is running'; then
    /usr/sbin/cupsd
    for _ in $(seq 50); do lpstat -r 2>/dev/null | grep -q 'is running' && break; sleep 0.1; done
fi

if ! lpstat -p "$printer" >/dev/null 2>&1; then
    lpadmin -p "$printer" -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_noopt.ppd
fi
cupsenable "$printer"
cupsaccept "$printer"
lpadmin -d "$printer"
lpstat -d
