# Sourced by the scripts that need a real X server: starts Xvfb on a free display with the
# openbox window manager, exports DISPLAY, and stops both when the script exits. Says why and
# returns non-zero when either does not come up.

start_x_session() {
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    x_server=$!
    for _ in $(seq 200); do [ -s "$display_file" ] && break; sleep 0.05; done
    if [ ! -s "$display_file" ]; then
        rm -f "$display_file"
        echo "Xvfb did not start (is the Debian package xvfb installed?)." >&2
        return 1
    fi
    export DISPLAY=:$(head -n 1 "$display_file")
    rm -f "$display_file"
    for _ in $(seq 200); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
    openbox >/dev/null 2>&1 &
    window_manager=$!
    # openbox is ready once it has claimed the screen.
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    echo "openbox did not take the screen $DISPLAY within ten seconds." >&2
    return 1
}

stop_x_session() {
    kill "${window_manager:-}" "${x_server:-}" 2>/dev/null || true
}
