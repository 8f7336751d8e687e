#!/bin/bash
# Whether the program would find a display, asked before `make run` installs or builds anything
# (there is no program yet to ask). The platforms Qt tries by default, in Qt's order, are each
# asked whether their display answers; when none does it prints the line the program prints then
# (Qt's own reasons, in brackets) and exits 1, otherwise it prints nothing. A display is asked only whether its
# socket takes a connection, with Perl's sockets (perl-base is on every Debian system), since
# nothing else is installed yet: an X server that takes the connection but would refuse the
# program, or a missing Wayland plugin, is left for the program itself to name.
set -uo pipefail

# Whether a stream socket at the address takes a connection: "unix PATH", "abstract NAME" or
# "tcp HOST PORT".
connects() {
    perl -MSocket -e '
        my ($kind, $where, $port) = @ARGV;
        my ($domain, $address);
        if ($kind eq "tcp") {
            my ($error, @found) = Socket::getaddrinfo($where, $port, {socktype => SOCK_STREAM});
            exit 1 if $error;
            for my $candidate (@found) {
                socket(my $s, $candidate->{family}, SOCK_STREAM, 0) or next;
                exit 0 if connect($s, $candidate->{addr});
            }
            exit 1;
        }
        $address = pack_sockaddr_un($kind eq "abstract" ? "\0$where" : $where);
        socket(my $s, AF_UNIX, SOCK_STREAM, 0) or exit 0;  # out of descriptors: no verdict
        exit(connect($s, $address) ? 0 : 1);
    ' "$@" 2>/dev/null
}

# An X display as libxcb reads it: [unix/ or tcp/][HOST]:NUMBER[.SCREEN], or a socket's path.
x_server_answers() {
    local display=$1 host number
    if [[ $display == /* ]]; then
        connects unix "${display%.*}" || connects unix "$display"
        return
    fi
    display=${display#unix/}
    display=${display#tcp/}
    if [[ ! $display =~ ^(.*):([0-9]+)(\.[0-9]+)?$ ]]; then
        return 0 # a form this check does not read: the program judges it
    fi
    host=${BASH_REMATCH[1]} number=${BASH_REMATCH[2]}
    if [[ -z $host || $host == unix ]]; then
        connects abstract "/tmp/.X11-unix/X$number" || connects unix "/tmp/.X11-unix/X$number"
    else
        host=${host#[}
        connects tcp "${host%]}" $((6000 + number))
    fi
}

x11_missing() {
    if [[ -z ${DISPLAY:-} ]] || ! x_server_answers "$DISPLAY"; then
        echo "could not connect to display${DISPLAY:+ $DISPLAY}"
    fi
}

wayland_missing() {
    [[ -n ${WAYLAND_SOCKET:-} ]] && return
    local name=${WAYLAND_DISPLAY:-wayland-0} path
    if [[ $name == /* ]]; then
        path=$name
    elif [[ -n ${XDG_RUNTIME_DIR:-} ]]; then
        path=$XDG_RUNTIME_DIR/$name
    fi
    if [[ -z ${path:-} ]] || ! connects unix "$path"; then
        echo "Failed to create wl_display (No such file or directory)"
    fi
}

platforms=()
IFS=';' read -ra entries <<<"${QT_QPA_PLATFORM:-}"
for entry in "${entries[@]}"; do
    name=${entry%%:*}
    name=${name//[[:space:]]/}
    [[ -n $name ]] && platforms+=("$name")
done
if [[ ${#platforms[@]} -eq 0 ]]; then
    if [[ ${XDG_SESSION_TYPE:-} == wayland || -n ${WAYLAND_DISPLAY:-} ]]; then
        platforms=(wayland xcb)
    else
        platforms=(xcb)
    fi
fi

reasons=()
for name in "${platforms[@]}"; do
    case $name in
        xcb) reason=$(x11_missing) ;;
        wayland*) reason=$(wayland_missing) ;;
        *) reason= ;;
    esac
    [[ -z $reason ]] && exit 0
    known=no
    for earlier in "${reasons[@]}"; do [[ $earlier == "$reason" ]] && known=yes; done
    [[ $known == yes ]] || reasons+=("$reason")
done

joined=$(printf '%s; ' "${reasons[@]}")
echo "vantelle: no graphical display is available (${joined%; })" >&2
exit 1
