# shellcheck shell=bash
# A private X server for scripts and tests; source this file, then call xsession_start.
# xsession_start starts Xvfb on a free display with its own cookie, exports DISPLAY and XAUTHORITY
# once the display answers, fails loudly if it does not within its deadline, and stops the server
# when the calling shell exits.

_xsession_dir=
_xsession_pid=

_xsession_stop() {
    if [[ -n $_xsession_pid ]]; then
        kill "$_xsession_pid" 2>/dev/null || true
        wait "$_xsession_pid" 2>/dev/null || true
        _xsession_pid=
    fi
    [[ -z $_xsession_dir ]] || rm -rf "$_xsession_dir"
}

_xsession_fail() {
    echo "xsession: $*" >&2
    [[ -f $_xsession_dir/xvfb.log ]] && cat "$_xsession_dir/xvfb.log" >&2
    _xsession_stop
    return 1
}

xsession_start() {
    local deadline cookie
    _xsession_dir=$(mktemp -d "${TMPDIR:-/tmp}/morvane-x.XXXXXX")
    trap _xsession_stop EXIT
    cookie=$(mcookie)
    # The server takes every cookie in its file whatever display it is written for; the client's
    # copy is written once the server has picked its display.
    xauth -q -f "$_xsession_dir/server-auth" add :0 . "$cookie" 2>/dev/null
    Xvfb -displayfd 3 -auth "$_xsession_dir/server-auth" -screen 0 1280x1024x24 -nolisten tcp \
        3>"$_xsession_dir/display" 2>"$_xsession_dir/xvfb.log" &
    _xsession_pid=$!
    deadline=$((SECONDS + 20))
    until [[ -s $_xsession_dir/display ]]; do
        kill -0 "$_xsession_pid" 2>/dev/null || { _xsession_fail "Xvfb ended at start"; return 1; }
        ((SECONDS < deadline)) || { _xsession_fail "Xvfb named no display within 20 s"; return 1; }
        sleep 0.05
    done
    DISPLAY=:$(head -n1 "$_xsession_dir/display")
    XAUTHORITY=$_xsession_dir/auth
    export DISPLAY XAUTHORITY
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie" 2>/dev/null
    until xdpyinfo >/dev/null 2>&1; do
        kill -0 "$_xsession_pid" 2>/dev/null || { _xsession_fail "Xvfb on $DISPLAY ended"; return 1; }
        ((SECONDS < deadline)) || { _xsession_fail "$DISPLAY did not answer within 20 s"; return 1; }
        sleep 0.05
    done
}
