# shellcheck shell=bash
# Windows programs under wine for the scripts and tests, sourced from bash after nothing else:
#
#   source scripts/lib/wine.sh
#   wine_start [--wm] [--sound] [--size WxHxD]
#       Takes the wine folder (one session at a time), creates its prefix once with wineboot, and
#       starts a private Xvfb (xsession_start, --wm for openbox); with --sound also a private
#       PulseAudio whose default sink is the null sink morvane_null, which wine's sound output
#       (winepulse) plays into and which wine_record_start records from. Exports WINEPREFIX,
#       WINEDEBUG, WINEDLLOVERRIDES, WINE (the loader) and HOME (a folder inside the wine folder,
#       where wine links the prefix's Desktop, Documents ... so that nothing lands in the
#       user's home). Everything stops on exit, the wine processes of the prefix first.
#   wine_stop
#       Stops everything now; for a script that sets its own EXIT trap after wine_start.
#   wine_run PROGRAM.exe [ARGS...]
#       Runs a Windows program in the prefix, in the foreground.
#   wine_in LOCALE COMMAND [ARGS...]
#       Runs COMMAND (wine_run ..., or "$WINE" ...) with the system in LOCALE, ja_JP.UTF-8 say,
#       which wine turns into Windows' language and code page. Where the system has no such
#       locale it is compiled once into the wine folder (localedef, package locales): without
#       it wine would read non-ASCII names in its arguments in the wrong code page.
#   wine_path UNIX_PATH
#       The path as a Windows program names it (Z:\...).
#   wine_wait_idle
#       Waits until every process of the prefix has ended (wineserver gone).
#   wine_record_start FILE, wine_record_stop
#       Records the null sink's monitor as 48 kHz mono 32-bit float into FILE.
#   wine_peak FILE
#       The loudest sample of such a recording (0 to 1).
#
# The wine folder is build/wine of the source tree unless MORVANE_WINE_DIR names another; it
# holds the prefix, the home and a lock: a wineserver serves one prefix, and two sessions on two
# displays must not share one, so a second session waits for the first (up to
# MORVANE_WINE_LOCK_S seconds, default 900).

_wine_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=scripts/lib/xsession.sh
source "$_wine_here/xsession.sh"

WINE=${WINE:-/usr/lib/wine/wine64}
_wine_dir=${MORVANE_WINE_DIR:-$_wine_here/../../build/wine}
_wine_pulse_dir=
_wine_recorder=

_wine_log() {
    echo "wine: $*" >&2
}

wine_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}

_wine_has_locale() {
    local wanted=${1,,}
    wanted=${wanted//-/}
    locale -a 2>/dev/null | tr '[:upper:]' '[:lower:]' | tr -d - | grep -qxF "$wanted"
}

wine_in() {
    local locale=$1 compiled
    shift
    if [[ $locale == C || $locale == C.* ]] || _wine_has_locale "$locale"; then
        env LC_ALL="$locale" "$@"
        return
    fi
    compiled=$_wine_dir/locales
    if [[ ! -d $compiled/$locale ]]; then
        mkdir -p "$compiled"
        localedef -i "${locale%%.*}" -f "${locale#*.}" "$compiled/$locale" 2>/dev/null || {
            rm -rf "${compiled:?}/$locale"
            _wine_log "no locale $locale here and localedef cannot make it (package locales)"
            return 2
        }
    fi
    env LOCPATH="$compiled" LC_ALL="$locale" "$@"
}

wine_run() {
    "$WINE" "$@"
}

wine_wait_idle() {
    # wineserver -w returns once the last process of the prefix has ended and the server with it.
    timeout "${1:-60}" "$(dirname "$WINE")/wineserver" -w
}

# Ends every process of the prefix (they hold the X and sound connections), then the servers,
# newest first. Runs on exit; for a script that sets its own EXIT trap after wine_start.
wine_stop() {
    local -
    set +e
    wine_record_stop
    if [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]]; then
        "$(dirname "$WINE")/wineserver" -k 2>/dev/null
        wine_wait_idle 30 2>/dev/null
    fi
    xsession_stop
}

# Creates the prefix once: 64-bit only, without the Mono and Gecko installers (no network, no
# .NET or HTML needed), without menu entries or file associations written into the home.
_wine_create_prefix() {
    local log=$_wine_dir/wineboot.log
    [[ -f $WINEPREFIX/.morvane-ready ]] && return 0
    rm -rf "$WINEPREFIX"
    _wine_log "creating the prefix $WINEPREFIX"
    if ! env -u DISPLAY WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mscoree=d;mshtml=d" \
        timeout 300 "$WINE" wineboot --init >"$log" 2>&1; then
        _wine_log "wineboot failed"
        tail -n 20 "$log" >&2
        return 1
    fi
    wine_wait_idle 120 || {
        _wine_log "the prefix's processes did not end after wineboot"
        return 1
    }
    # Sound through PulseAudio only, so that a machine with ALSA devices still plays into the
    # private server.
    if ! "$WINE" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d pulse /f >>"$log" 2>&1 ||
        ! wine_wait_idle 60; then
        _wine_log "could not set the sound driver"
        return 1
    fi
    touch "$WINEPREFIX/.morvane-ready"
}

_wine_pulse_ready() {
    pactl info >/dev/null 2>&1
}

_wine_start_pulse() {
    local pid
    _wine_pulse_dir=$XSESSION_DIR/pulse
    mkdir -m 700 "$_wine_pulse_dir"
    export PULSE_SERVER=unix:$_wine_pulse_dir/native
    unset PULSE_SINK PULSE_SOURCE
    # -n: no system configuration, only these modules. As root the server only warns.
    pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --disallow-exit \
        --log-target=file:"$_wine_pulse_dir/server.log" \
        -L "module-native-protocol-unix socket=$_wine_pulse_dir/native auth-anonymous=1" \
        -L "module-null-sink sink_name=morvane_null rate=48000 norewinds=1" &
    pid=$!
    xsession_track "$pid"
    _xsession_await pulseaudio "$pid" "$_wine_pulse_dir/server.log" "an answer from PulseAudio" \
        _wine_pulse_ready || return 1
    pactl set-default-sink morvane_null
}

_wine_recording() {
    [[ -n $(pactl list short source-outputs) ]]
}

wine_record_start() {
    parecord --device=morvane_null.monitor --raw --format=float32le --channels=1 --rate=48000 \
        --latency-msec=20 "$1" &
    _wine_recorder=$!
    xsession_wait 10 "the recording of the null sink to start" _wine_recording
}

wine_record_stop() {
    if [[ -n $_wine_recorder ]]; then
        kill "$_wine_recorder" 2>/dev/null
        wait "$_wine_recorder" 2>/dev/null
    fi
    _wine_recorder=
    return 0
}

wine_peak() {
    [[ -s $1 ]] || {
        echo 0
        return
    }
    sox -t raw -r 48000 -e floating-point -b 32 -c 1 "$1" -n stat 2>&1 |
        awk '/^Maximum amplitude/ { print $3 }'
}

wine_start() {
    local xs_args=() sound=0 tool
    while (($#)); do
        case $1 in
        --wm) xs_args+=(--wm) ;;
        --sound) sound=1 ;;
        --size)
            xs_args+=(--size "$2")
            shift
            ;;
        *)
            _wine_log "unknown option $1"
            return 2
            ;;
        esac
        shift
    done
    [[ -x $WINE ]] || {
        _wine_log "$WINE is missing (package wine64; scripts/install-deps.sh installs it)"
        return 2
    }
    if ((sound)); then
        for tool in pulseaudio pactl parecord sox; do
            command -v "$tool" >/dev/null || {
                _wine_log "$tool is missing (scripts/install-deps.sh installs it)"
                return 2
            }
        done
    fi
    mkdir -p "$_wine_dir/home"
    _wine_dir=$(cd "$_wine_dir" && pwd)
    # Held until this shell ends; the descriptor is not passed to the programs it starts.
    exec {_wine_lock_fd}>"$_wine_dir/lock"
    if ! flock -w "${MORVANE_WINE_LOCK_S:-900}" "$_wine_lock_fd"; then
        _wine_log "another session held $_wine_dir for ${MORVANE_WINE_LOCK_S:-900} s"
        return 1
    fi
    export WINEPREFIX=$_wine_dir/prefix WINEDEBUG=-all WINEARCH=win64
    export WINEDLLOVERRIDES='winemenubuilder.exe=d'
    export HOME=$_wine_dir/home
    unset WINESERVER WINELOADER
    _wine_create_prefix || return 1

    xsession_start "${xs_args[@]}" || return 1
    # Windows' Qt knows no xcb platform; and a program under test finds its DLLs and plugins
    # beside itself, as on Windows, not through a path given by the caller.
    unset QT_QPA_PLATFORM QT_PLUGIN_PATH QT_QPA_PLATFORM_PLUGIN_PATH WINEPATH
    if ((sound)); then _wine_start_pulse || return 1; fi
    trap wine_stop EXIT
    return 0
}
