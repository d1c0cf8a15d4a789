#!/usr/bin/env bash
# Without these checks a menu entry could start the program where it finds no chimes, or a package
# could ship without its icons, metainfo or library dependencies, and nobody would notice before a
# user did.
# Checks what reaches the user's disk, by either route:
#   check-package.sh deb BUILD_DIR MODULE_DIR      builds the .deb with cpack, unpacks it, lints it
#   check-package.sh install BUILD_DIR MODULE_DIR  runs cmake --install into a prefix of its own
# MODULE_DIR is the modules' folder under the prefix, where the program looks from bin/..
# Either way the desktop entry must start the program in the folder that holds its two chimes,
# since it opens them relative to its working folder.
set -euo pipefail

mode=$1
build=$2
module_dir=$3
# A folder of its own, so that two runs of the suite in one build tree never meet.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/morvane-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Reads width x height from a PNG's IHDR chunk.
png_size() {
    local w h
    w=$(od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    h=$(od -An -tu1 -j20 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    echo "${w}x${h}"
}

desktop_key() {
    sed -n "s/^$1=//p" "$2"
}

# $1: the folder the files landed in (a DESTDIR-like root), $2: the prefix they were installed for.
check_tree() {
    local root=$1 prefix=$2
    local share=$root$prefix/share
    local entry=$share/applications/morvane.desktop

    [[ -x $root$prefix/bin/morvane ]] || fail "no executable $prefix/bin/morvane"
    # Qt's print support and the sound libraries come with their modules, on the first Print
    # and after the first frame, never at start; each module is where the program looks,
    # exports its entry point and is no library to link.
    local linked
    linked=$(readelf -d "$root$prefix/bin/morvane" | grep NEEDED)
    for lib in libQt6PrintSupport libsndfile libpulse; do
        grep -q "$lib" <<<"$linked" && fail "the program links $lib"
    done
    local module symbol
    for module in morvane_print:morvane_print morvane_sound:morvane_sound_control; do
        symbol=${module#*:}
        module=$root$prefix/$module_dir/${module%%:*}.so
        if [[ -f $module ]]; then
            nm -D --defined-only "$module" | grep -qw "$symbol" || fail "$module lacks its entry point"
            readelf -d "$module" | grep -q SONAME && fail "$module has a SONAME"
        else
            fail "no module $module"
        fi
    done

    # No library search path of what is installed reads the current folder.
    "$(dirname "$0")/../platform/check-search-paths.sh" "$root$prefix" bin/morvane \
        "$module_dir/morvane_sound.so" "$module_dir/morvane_print.so" ||
        fail "a search path reads the current folder"

    [[ -f $entry ]] || { fail "no desktop entry"; return; }
    [[ $(desktop_key Exec "$entry") == morvane ]] || fail "Exec is not 'morvane'"
    [[ $(desktop_key Icon "$entry") == morvane ]] || fail "Icon is not 'morvane'"
    local path
    path=$(desktop_key Path "$entry")
    [[ $path == "$prefix/share/morvane" ]] || fail "Path is '$path', not $prefix/share/morvane"
    for cue in pinpon.wav endpinpon.wav; do
        cmp -s "$build/app/$cue" "$root$path/$cue" || fail "$cue is not in the entry's Path ($path)"
    done
    # The Japanese menu entry: there, and not the English one again.
    local key ja
    for key in Name Comment; do
        ja=$(desktop_key "$key\\[ja\\]" "$entry")
        [[ -n $ja && $ja != "$(desktop_key "$key" "$entry")" ]] || fail "no Japanese ${key}[ja]"
    done
    local report
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate failed"
    [[ -z $report ]] || fail "desktop-file-validate: $report"

    local size
    for size in 32x32 64x64 128x128; do
        local icon=$share/icons/hicolor/$size/apps/morvane.png
        if [[ -f $icon ]]; then
            [[ $(png_size "$icon") == "$size" ]] || fail "$size icon is $(png_size "$icon")"
        else
            fail "no $size icon"
        fi
    done
    grep -q '<svg' "$share/icons/hicolor/scalable/apps/morvane.svg" 2>/dev/null || fail "no scalable icon"

    local metainfo=$share/metainfo/io.github.morvane.Morvane.metainfo.xml
    [[ -f $metainfo ]] || fail "no metainfo"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate failed"
    grep -q '<project_license>MIT</project_license>' "$metainfo" || fail "metainfo names no MIT licence"
    for key in name summary; do
        ja=$(sed -n "s|.*<$key xml:lang=\"ja\">\(.*\)</$key>.*|\1|p" "$metainfo")
        [[ -n $ja && $ja != "$(sed -n "s|.*<$key>\(.*\)</$key>.*|\1|p" "$metainfo")" ]] ||
            fail "metainfo has no Japanese $key"
    done
}

check_deb() {
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/cpack" >"$scratch/cpack.log" 2>&1 ||
        { cat "$scratch/cpack.log" >&2; fail "cpack failed"; return; }
    local debs=("$scratch"/cpack/*.deb)
    [[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { fail "cpack made no single .deb"; return; }
    local deb=${debs[0]}

    dpkg -x "$deb" "$scratch/root"
    check_tree "$scratch/root" /usr
    # The whole tree as a software centre reads it: metainfo, desktop entry and icons together.
    appstreamcli validate-tree --no-net "$scratch/root" || fail "appstreamcli validate-tree failed"

    local depends names
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    names=$(tr ',|' '\n' <<<"$depends" | awk '{ print $1 }')
    for lib in libqt6core6 libqt6gui6 libqt6widgets6 libsndfile1; do
        grep -qx "$lib" <<<"$names" || fail "Depends lacks $lib"
    done

    # A Wayland desktop gets Qt's Wayland plugin; the program runs without it through XWayland.
    local recommends
    recommends=$(dpkg-deb -f "$deb" Recommends)
    tr ', ' '\n' <<<"$recommends" | grep -qx qt6-wayland || fail "Recommends lacks qt6-wayland"
    # The project's own address, no person's.
    local maintainer
    maintainer=$(dpkg-deb -f "$deb" Maintainer)
    [[ $maintainer == "Morvane maintainers <morvane@users.noreply.github.io>" ]] ||
        fail "Maintainer is '$maintainer'"
    local copyright=$scratch/root/usr/share/doc/morvane/copyright
    grep -qx 'License: MIT' "$copyright" || fail "copyright grants no MIT licence"
    grep -q 'all rights are reserved' "$copyright" && fail "copyright still reserves all rights"

    lintian --fail-on error,warning "$deb" || fail "lintian reports errors or warnings"
}

check_install() {
    local prefix=$scratch/prefix
    env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
        { fail "cmake --install failed"; return; }
    check_tree "" "$prefix"
}

case $mode in
    deb) check_deb ;;
    install) check_install ;;
    *) echo "unknown mode $mode" >&2; exit 2 ;;
esac

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all $mode checks passed"
