# Sourced by the scripts that need a real X server: starts Xvfb on a free display with the
# openbox window manager, exports DISPLAY, and stops both when the script exits. Waits
# generously and tries openbox up to three times, as a busy machine can be slow; says why and
# returns non-zero when either does not come up.

start_x_session() {
    local display_file attempt
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    x_server=$!
    for _ in $(seq 600); do [ -s "$display_file" ] && break; sleep 0.05; done
    if [ ! -s "$display_file" ]; then
        rm -f "$display_file"
        echo "Xvfb did not start within 30 seconds (is the Debian package xvfb installed?)." >&2
        return 1
    fi
    export DISPLAY=:$(head -n 1 "$display_file")
    rm -f "$display_file"
    for _ in $(seq 600); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    for attempt in 1 2 3; do
        openbox >/dev/null 2>&1 &
        window_manager=$!
        # openbox is ready once it has claimed the screen.
        for _ in $(seq 400); do
            xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
            kill -0 "$window_manager" 2>/dev/null || break
            sleep 0.05
        done
        kill "$window_manager" 2>/dev/null || true
        wait "$window_manager" 2>/dev/null || true
        echo "openbox did not take the screen $DISPLAY (try $attempt of 3)." >&2
    done
    echo "No window manager could be started on $DISPLAY." >&2
    return 1
}

stop_x_session() {
    kill "${window_manager:-}" "${x_server:-}" 2>/dev/null || true
}
