#!/bin/bash
# The package set-up as a normal user meets it, with stand-ins for dpkg-query, id, sudo and
# apt-get on a PATH of their own, so nothing is installed and sudo is never really asked: sudo
# that lets this user run apt-get without a password, sudo that wants a password where there is
# no terminal, no sudo at all, and a package list that cannot be updated. apt-get's stand-in
# writes down how it was called.
# Usage: install-packages-test.sh
set -euo pipefail
script=$(dirname "$(realpath "$0")")/../tools/install-packages.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # description, command...
    if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}

bin=$work/bin
mkdir "$bin"
cat >"$bin/dpkg-query" <<'EOF'
#!/bin/sh
# Installed: the packages named in FAKE_INSTALLED.
for package in $FAKE_INSTALLED; do
    [ "$package" = "$3" ] && { echo 'install ok installed'; exit 0; }
done
exit 1
EOF
cat >"$bin/id" <<'EOF'
#!/bin/sh
echo 1000
EOF
cat >"$bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $*" >>"$FAKE_LOG"
[ "$1" != update ] || [ -z "${FAKE_UPDATE_FAILS:-}" ]
EOF
# FAKE_SUDO=apt-get: apt-get without a password, nothing else; =password: a password first.
cat >"$work/sudo" <<'EOF'
#!/bin/sh
echo "sudo $*" >>"$FAKE_LOG"
[ "$1" = -n ] && shift
if [ "$FAKE_SUDO" = password ]; then echo "sudo: a password is required" >&2; exit 1; fi
if [ "$1" = -l ]; then
    [ "$2" = apt-get ] && { echo /usr/bin/apt-get; exit 0; }
    exit 1
fi
[ "$1" = apt-get ] || { echo "Sorry, user may not run $1" >&2; exit 1; }
exec "$@"
EOF
chmod +x "$bin"/* "$work/sudo"
for tool in grep cat; do ln -s "$(command -v "$tool")" "$bin/$tool"; done

# Runs the set-up for the packages alpha and beta, with no terminal; sets `output` and `status`.
run() { # sudo behaviour (apt-get, password, or none), installed packages, more settings...
    : >"$work/log"
    rm -f "$bin/sudo"
    [ "$1" = none ] || ln -s "$work/sudo" "$bin/sudo"
    status=0
    output=$(env -i PATH="$bin" FAKE_LOG="$work/log" FAKE_SUDO="$1" FAKE_INSTALLED="$2" "${@:3}" \
        /bin/sh "$script" alpha beta 2>&1 </dev/null) || status=$?
}
said() { grep -qF -- "$1" <<<"$output"; }
ran() { grep -qxF -- "$1" "$work/log"; }
never_ran_apt_get() { ! grep -q 'apt-get \(update\|install\)' "$work/log"; }
first_line_is() { [ "$(head -n 1 <<<"$output")" = "$1" ]; }

run apt-get "alpha beta"
check "nothing missing: nothing said, nothing run" \
    bash -c "[ $status -eq 0 ] && [ -z '$output' ] && [ ! -s '$work/log' ]"

run apt-get "alpha"
check "sudo asked whether apt-get may run, without a password" ran "sudo -n -l apt-get"
check "allowed: the list updated through sudo" ran "apt-get update -qq"
check "allowed: only the missing package installed" ran "apt-get install -y -qq beta"
check "allowed: success" [ "$status" -eq 0 ]

run password ""
check "password wanted, no terminal: fails" [ "$status" -eq 1 ]
check "password wanted, no terminal: says what and why first" \
    first_line_is "Cannot install the Debian packages needed here: alpha beta"
check "password wanted, no terminal: the reason" said "there is no terminal to type it in"
check "password wanted, no terminal: the command for root" said "    apt-get install alpha beta"
check "password wanted, no terminal: apt-get never tried" never_ran_apt_get

run none ""
check "no sudo: fails" [ "$status" -eq 1 ]
check "no sudo: the reason" said "sudo is not installed here"
check "no sudo: the command for root" said "    apt-get install alpha beta"
check "no sudo: apt-get never tried" never_ran_apt_get

run apt-get "" FAKE_UPDATE_FAILS=1
check "list not updated: fails" [ "$status" -eq 1 ]
check "list not updated: the reason" said "The package lists could not be updated"
check "list not updated: nothing installed" bash -c "! grep -q 'apt-get install' '$work/log'"

[ "$failures" -eq 0 ]
