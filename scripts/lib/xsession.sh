# shellcheck shell=bash
# A private X session for tests: Xvfb on a display number of its own, optionally openbox.
# Source it, then call xsession_start [--openbox]. It exports DISPLAY and XAUTHORITY, waits
# until every server answers (failing loudly otherwise) and stops them all on EXIT.
# Needs: xvfb xauth openbox (with --openbox), and mcookie from util-linux.

xsession_wait_s=${xsession_wait_s:-20} # for any one server; a healthy one answers at once
xsession_pids=()
xsession_dir=

xsession_fail() {
    echo "xsession: FAIL: $*" >&2
    exit 1
}

xsession_stop() {
    local i
    for ((i = ${#xsession_pids[@]} - 1; i >= 0; i--)); do
        kill "${xsession_pids[i]}" 2>/dev/null || true
        wait "${xsession_pids[i]}" 2>/dev/null || true
    done
    xsession_pids=()
    [[ -n $xsession_dir ]] && rm -rf "$xsession_dir"
    xsession_dir=
}

xsession_start() {
    local wm=
    [[ ${1:-} == --openbox ]] && wm=openbox
    local tool
    for tool in Xvfb xauth mcookie $wm; do
        command -v "$tool" >/dev/null || xsession_fail "$tool is missing"
    done
    xsession_dir=$(mktemp -d)
    trap xsession_stop EXIT

    # The server takes the cookie from the file; a client looks it up by the display number,
    # which is known only once Xvfb has picked it.
    export XAUTHORITY=$xsession_dir/Xauthority
    local cookie number
    cookie=$(mcookie)
    touch "$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
    mkfifo "$xsession_dir/display" "$xsession_dir/wm"
    Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -screen 0 1280x800x24 \
        3>"$xsession_dir/display" 2>"$xsession_dir/xvfb.log" &
    xsession_pids+=($!)
    local display_fd wm_fd
    exec {display_fd}<>"$xsession_dir/display" # read-write, so that opening never blocks
    read -r -t "$xsession_wait_s" -u "$display_fd" number ||
        xsession_fail "Xvfb did not start: $(cat "$xsession_dir/xvfb.log")"
    export DISPLAY=:$number
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE

    if [[ $wm == openbox ]]; then
        openbox --sm-disable --startup "sh -c 'echo up >$xsession_dir/wm'" \
            >"$xsession_dir/openbox.log" 2>&1 &
        xsession_pids+=($!)
        exec {wm_fd}<>"$xsession_dir/wm"
        read -r -t "$xsession_wait_s" -u "$wm_fd" _ ||
            xsession_fail "openbox did not start: $(cat "$xsession_dir/openbox.log")"
    fi
}
