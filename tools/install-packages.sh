#!/bin/sh
# Installs whichever of the named Debian packages are missing; quick when none is. Installing
# needs root rights: as root apt-get runs directly, otherwise through sudo when this user may run
# apt-get with it. sudo is asked that very question first (sudo -l apt-get), without a password
# when it can answer without one, or else with the password typed at the terminal. A user who may
# not, or cannot be asked, is told why before anything is tried, with the command to run as root.
# When installing fails, says which packages are missing and the same command.
set -eu

missing=""
for package in "$@"; do
    if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

explain() { # why installing is not possible here
    cat >&2 <<EOF
Cannot install the Debian packages needed here:$missing
$1
Run this as root (or ask your administrator to), then run make again:
    apt-get install$missing
EOF
    exit 1
}

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 ||
        explain "Installing packages needs root rights, and sudo is not installed here."
    if sudo -n -l apt-get >/dev/null 2>&1; then
        # Allowed: apt-get itself may still want the password, which needs a terminal.
        if [ -t 0 ]; then sudo="sudo"; else sudo="sudo -n"; fi
    elif ! [ -t 0 ]; then
        explain "Installing packages needs root rights; sudo wants a password before it says whether you may run apt-get, and there is no terminal to type it in."
    else
        echo "Installing packages needs root rights; sudo asks for your password to check that you may run apt-get."
        sudo -l apt-get >/dev/null ||
            explain "Installing packages needs root rights, and sudo does not let you run apt-get (or the password was not accepted)."
        sudo="sudo"
    fi
fi
echo "Installing Debian packages:$missing"
$sudo apt-get update -qq ||
    explain "The package lists could not be updated (the messages above say why)."
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing ||
    explain "apt-get could not install them (the messages above say why)."
