#!/usr/bin/env bash
# The program started in surroundings a desktop may give it, on a private X server; each case of
# the tables below says what the user must meet:
# - a Qt without its Wayland plugin (a copy of the program beside a qt.conf whose plugin folder
#   holds the X plugin only, as on a machine without qt6-wayland): a Wayland session that the
#   program cannot use starts it on X without a word on stderr; with no X server to fall back on
#   it ends with its own one line and status 1;
# - standard descriptors left closed by whoever started it: each is open on /dev/null, read-only
#   for stdin and write-only for the others, so that neither the X connection nor a file lands
#   on it, and the window shows.
# usage: check-start-surroundings.sh MORVANE
# Needs: xvfb xauth xdotool
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=$1
wait_s=20 # for the window; a healthy start shows it at once

# shellcheck source=scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# shellcheck disable=SC2119 # no window manager: the cases need none
xsession_start || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"; xsession_stop' EXIT
failures=0
fail_case() {
    echo "FAIL: $1: $2"
    [[ -s $work/err ]] && sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
}

# A Qt whose plugins are the system's, but for the platforms folder: the X plugin alone.
qt=$work/qt
system_plugins=$(dirname "$(find /usr/lib -path '*/qt6/plugins/platforms/libqxcb.so' -print -quit)")
system_plugins=${system_plugins%/platforms}
mkdir -p "$qt/bin" "$qt/plugins/platforms"
for folder in "$system_plugins"/*; do
    [[ $(basename "$folder") == platforms ]] || ln -s "$folder" "$qt/plugins/"
done
ln -s "$system_plugins/platforms/libqxcb.so" "$qt/plugins/platforms/"
cp "$program" "$qt/bin/morvane"
printf '[Paths]\nPlugins = %s\n' "$qt/plugins" >"$qt/bin/qt.conf"
without_wayland=$qt/bin/morvane

# Starts PROGRAM with the variables given (after clearing those the cases set) and redirections
# from the shell's own arguments; sets pid.
start() {
    local binary=$1 redirect=$2
    shift 2
    local command=(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE -u QT_PLUGIN_PATH
        LANG=C.UTF-8 PULSE_SERVER=unix:/nonexistent/morvane-no-server "$@" "$binary")
    case $redirect in
    none) "${command[@]}" >"$work/out" 2>"$work/err" & ;;
    0) "${command[@]}" <&- >"$work/out" 2>"$work/err" & ;;
    1) "${command[@]}" >&- 2>"$work/err" & ;;
    2) "${command[@]}" >"$work/out" 2>&- & ;;
    012) "${command[@]}" <&- >&- 2>&- & ;;
    esac
    pid=$!
}
window_shows() {
    local deadline=$((SECONDS + wait_s))
    until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || return 1
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}
stop() {
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}

# Name, then the variables: the program must show its window on X and say nothing.
starts_on_x() {
    local name=$1
    shift
    : >"$work/err"
    start "$without_wayland" none "$@"
    if ! window_shows; then
        fail_case "$name" "no window on X"
    elif [[ -s $work/err ]]; then
        fail_case "$name" "it wrote on stderr"
    else
        echo "ok: $name"
    fi
    stop
}
starts_on_x "a Wayland session without the plugin, no compositor named" XDG_SESSION_TYPE=wayland
starts_on_x "a compositor named, the plugin missing" WAYLAND_DISPLAY=wayland-0
starts_on_x "a Wayland session and its compositor, the plugin missing" XDG_SESSION_TYPE=wayland \
    WAYLAND_DISPLAY=wayland-0

# Name, the exact line, then the variables: with no X server the program ends with status 1 and
# that line alone. An empty DISPLAY is an unset one.
refuses() {
    local name=$1 line=$2
    shift 2
    start "$without_wayland" none "$@"
    wait "$pid"
    local status=$?
    if [[ $status -ne 1 ]]; then
        fail_case "$name" "exit status $status, not 1"
    elif ! printf '%s\n' "$line" | cmp -s - "$work/err"; then
        fail_case "$name" "stderr is not exactly '$line'"
    else
        echo "ok: $name"
    fi
}
no_wayland_line='morvane: no display to open a window on (DISPLAY is not set, and Wayland needs the qt6-wayland package)'
refuses "no X server, a compositor named, the plugin missing" "$no_wayland_line" DISPLAY= \
    WAYLAND_DISPLAY=wayland-0
refuses "Wayland asked for by name, the plugin missing" "$no_wayland_line" DISPLAY= \
    WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=wayland
refuses "a compositor named, the plugin missing, the X server gone" \
    'morvane: no display to open a window on (cannot connect to DISPLAY :9999)' DISPLAY=:9999 \
    WAYLAND_DISPLAY=wayland-0

# Name, then the descriptors closed at the start.
descriptors_open_on_null() {
    local name=$1 closed=$2
    start "$program" "$closed"
    if ! window_shows; then
        fail_case "$name" "no window"
        stop
        return
    fi
    local problems=() i n flags want
    for ((i = 0; i < ${#closed}; i++)); do
        n=${closed:i:1}
        [[ $(readlink "/proc/$pid/fd/$n") == /dev/null ]] ||
            problems+=("descriptor $n is $(readlink "/proc/$pid/fd/$n")")
        flags=$(awk '/^flags:/ { print $2 }' "/proc/$pid/fdinfo/$n" 2>/dev/null)
        # The access mode, the last octal digit: 0 read-only, 1 write-only.
        want=1
        [[ $n == 0 ]] && want=0
        [[ -n $flags && ${flags: -1} == "$want" ]] || problems+=("descriptor $n has flags '$flags'")
    done
    if [[ ${#problems[@]} -eq 0 ]]; then
        echo "ok: $name"
    else
        fail_case "$name" "${problems[*]}"
    fi
    stop
}
descriptors_open_on_null "stdin closed" 0
descriptors_open_on_null "stdout closed" 1
descriptors_open_on_null "stderr closed" 2
descriptors_open_on_null "all three closed" 012

((failures == 0)) || { echo "$failures case(s) failed"; exit 1; }
echo "all start-surroundings cases passed"
