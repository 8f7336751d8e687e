#!/bin/sh
# Installs whichever of the named Debian packages are missing; quick when none is. Installing
# needs root rights: as root apt-get runs directly, otherwise through sudo when sudo can work
# here (no password needed, or a terminal to type it in). When it cannot, or installing fails,
# says which packages are missing and the command that installs them, and fails.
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
These Debian packages are needed and not installed:$missing
$1
Install them as root (or ask your administrator to), then run make again; as root:
    apt-get install$missing
EOF
    exit 1
}

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 ||
        explain "Installing packages needs root rights, and sudo is not installed here."
    if ! sudo -n true 2>/dev/null && ! [ -t 0 ]; then
        explain "Installing packages needs root rights; sudo would ask for a password, and there is no terminal to type it in."
    fi
    sudo="sudo"
fi
echo "Installing Debian packages:$missing"
$sudo apt-get update -qq ||
    explain "The package lists could not be updated (the messages above say why)."
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing ||
    explain "apt-get could not install them (the messages above say why)."
