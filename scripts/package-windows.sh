#!/usr/bin/env bash
# Makes the Windows zip and installer from the Windows build (scripts/build.sh windows):
#   build/windows/package/Morvane-VERSION/            the folder the zip holds, runnable in place
#   build/windows/package/morvane-VERSION-windows-x64.zip
#   build/windows/package/morvane-VERSION-windows-x64-setup.exe   (NSIS, packaging/windows/)
# The folder holds morvane.exe, the DLLs it needs (found by reading the imports of the program
# and of Qt's plugins, from the build, the MinGW Qt and the MinGW runtime; what none of them has
# must be a Windows system DLL), Qt's Windows platform and style plugins, Qt's own Japanese for
# its dialogs, and the two chimes beside the program. The chimes are taken from the Windows
# build, else from the Linux one (build/default/app).
# Usage: scripts/package-windows.sh [BUILD_DIR [QT_DIR]]
# Needs: g++-mingw-w64-x86-64-posix (objdump), nsis, zip, imagemagick, qt6-translations-l10n,
# wine64 (its list of system DLLs), python3
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/windows}")
qt=$(realpath -m "${2:-$root/build/mingw-qt}")
out=$build/package
program=$build/app/morvane.exe
objdump=x86_64-w64-mingw32-objdump
gcc_runtime=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
mingw_runtime=/usr/x86_64-w64-mingw32/lib
qt_translations=/usr/share/qt6/translations
wine_dlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows

die() {
    echo "package-windows: $*" >&2
    exit 1
}
for tool in $objdump x86_64-w64-mingw32-strip makensis zip convert python3; do
    command -v "$tool" >/dev/null || die "$tool is missing (scripts/install-deps.sh installs it)"
done
[[ -f $program ]] || die "no $program: build it first (scripts/build.sh windows)"
[[ -d $qt/bin && -d $qt/plugins ]] || die "no MinGW Qt in $qt (scripts/windows-qt.sh builds it)"
# The chimes are the same files on both systems: the Windows build's, else the Linux build's.
chimes=$build/app
[[ -f $chimes/pinpon.wav ]] || chimes=$root/build/default/app
for chime in pinpon.wav endpinpon.wav; do
    [[ -f $chimes/$chime ]] || die "no $chime in $build/app or $chimes (scripts/build.sh default makes them)"
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || die "no project version in $build/CMakeCache.txt"

name=Morvane-$version
stage=$out/$name
rm -rf "$out"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"

cp "$program" "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
# The native look of buttons and boxes; without it Qt falls back to Fusion.
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
# Qt's texts in its own boxes, for the languages the program speaks (app/Translation.cpp); Qt
# finds them under translations/ beside its DLLs.
cp "$qt_translations/qtbase_ja.qm" "$stage/translations/"
cp "$chimes/pinpon.wav" "$chimes/endpinpon.wav" "$stage/"
cp "$root/LICENSE" "$stage/LICENSE.txt"

# The DLLs a PE file imports, by name as written.
imports() {
    "$objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'
}
# Where a DLL the package must carry is found; nothing for a system DLL.
find_dll() {
    local dir
    for dir in "$build/app" "$qt/bin" "$gcc_runtime" "$mingw_runtime"; do
        find "$dir" -maxdepth 1 -iname "$1" -print -quit 2>/dev/null | grep . && return 0
    done
    return 1
}
is_system_dll() {
    [[ ${1,,} == api-ms-win-* || ${1,,} == ext-ms-win-* ]] && return 0
    [[ -n $(find "$wine_dlls" -maxdepth 1 -iname "$1" -print -quit 2>/dev/null) ]]
}
declare -A seen=()
queue=("$stage/morvane.exe" "$stage/platforms/qwindows.dll" "$stage/styles/qwindowsvistastyle.dll")
while ((${#queue[@]})); do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r dll; do
        key=${dll,,}
        [[ -z ${seen[$key]:-} ]] || continue
        seen[$key]=1
        if found=$(find_dll "$dll"); then
            cp "$found" "$stage/"
            queue+=("$stage/$(basename "$found")")
        elif [[ -d $wine_dlls ]] && ! is_system_dll "$dll"; then
            die "$(basename "$file") needs $dll, which is neither built, in Qt, in the MinGW runtime nor a Windows DLL"
        fi
    done < <(imports "$file")
done

# Without their debugging sections: a third of the size.
find "$stage" -iname '*.dll' -o -iname '*.exe' | while read -r pe; do
    x86_64-w64-mingw32-strip --strip-debug "$pe"
done

# The window's title in each language names the Start-menu entry: English as the program
# writes it, Japanese as translations/morvane_ja.ts has it.
title_en='Morvane 1 （Simulation with coin toss）'
title_ja=$(python3 - "$root/translations/morvane_ja.ts" "$title_en" <<'EOF'
import sys, xml.etree.ElementTree as ET
for message in ET.parse(sys.argv[1]).iter("message"):
    if message.findtext("source") == sys.argv[2]:
        print(message.findtext("translation"))
        break
EOF
)
[[ -n $title_ja ]] || die "translations/morvane_ja.ts has no Japanese for '$title_en'"

# The installer's file lists, made from the folder so that it never drifts from the zip.
nsis=$out/nsis
mkdir -p "$nsis"
winpath() { echo "${1//\//\\}"; }
{
    while read -r dir; do
        echo "SetOutPath \"\$INSTDIR$(winpath "${dir#.}")\""
        find "$stage${dir#.}" -maxdepth 1 -type f -printf 'File "%p"\n' | sort
    done < <(cd "$stage" && find . -type d | sort)
} >"$nsis/files.nsh"
{
    (cd "$stage" && find . -type f | sort) | while read -r file; do
        echo "Delete \"\$INSTDIR$(winpath "${file#.}")\""
    done
    (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r dir; do
        echo "RMDir \"\$INSTDIR$(winpath "${dir#.}")\""
    done
} >"$nsis/unfiles.nsh"
convert "$root/assets/icon.png" "$root/assets/icon@2x.png" "$root/assets/icon-128.png" \
    "$nsis/morvane.ico"

zip_file=$out/morvane-$version-windows-x64.zip
setup=$out/morvane-$version-windows-x64-setup.exe
(cd "$out" && zip -q -r -X "$zip_file" "$name")
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup" \
    -DNAME_EN="$title_en" -DNAME_JA="$title_ja" -DFILES="$nsis/files.nsh" \
    -DUNFILES="$nsis/unfiles.nsh" -DICON="$nsis/morvane.ico" \
    "$root/packaging/windows/morvane.nsi" >"$nsis/makensis.log" 2>&1 ||
    { cat "$nsis/makensis.log" >&2; die "makensis failed"; }
echo "wrote $zip_file ($(du -h "$zip_file" | cut -f1)) and $setup ($(du -h "$setup" | cut -f1))"
