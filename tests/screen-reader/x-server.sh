# Sourced by the screen reader tests: a private X server (Xvfb) for the test alone.
# start_x_server FOLDER starts it, sets x_server to its pid and exports DISPLAY, or says why
# and exits; stop_x_server stops it, if it was started.

x_server=

start_x_server() {
    # -noreset: the accessibility bus launcher connects to the X server and leaves at once; a
    # server that reset then would refuse the next connection for a moment.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$1/display" >/dev/null 2>&1 &
    x_server=$!
    for _ in $(seq 600); do [ -s "$1/display" ] && break; sleep 0.05; done
    [ -s "$1/display" ] || { echo "FAILED: the X server (Xvfb) did not start"; exit 1; }
    export DISPLAY=:$(head -n 1 "$1/display")
}

stop_x_server() {
    [ -z "$x_server" ] || { kill "$x_server" 2>/dev/null || true; wait "$x_server" 2>/dev/null || true; }
}
