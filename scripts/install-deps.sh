#!/usr/bin/env bash
# Installs the Debian 12 packages the program and its tests need, skipping those already there.
set -euo pipefail

packages=(
    # build
    build-essential cmake ninja-build pkg-config git
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libsndfile1-dev libpulse-dev libxcb1-dev
    libfontconfig-dev
    libgtest-dev libgmock-dev
    # translations: lupdate/lrelease for the program's texts, Qt's own Japanese for its dialogs
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    # the Japanese faces that stand in for the design face
    fontconfig fonts-ipafont-gothic fonts-noto-cjk fonts-dejavu-core
    # tests: a display, a window manager, a sound server and tools to look and listen
    xvfb xauth openbox xdotool x11-utils imagemagick pulseaudio pulseaudio-utils sox
    dbus at-spi2-core python3-pyatspi qt6-base-private-dev
    # the connections a program holds to the X server, as ss lists them
    iproute2
    # benchmarks: instructions to the first frame
    valgrind
    # printing: the PDF a print test reads back as text
    poppler-utils
    # native Wayland: a compositor to run under and Qt's plugin for it
    weston qt6-wayland
    # packaging checks
    desktop-file-utils appstream dpkg-dev lintian
    # lint: format, static analysis, shell scripts
    clang-format clang-tidy shellcheck
    # the Windows build: MinGW-w64 (POSIX threads), Qt's source from Debian built with it
    # (scripts/windows-qt.sh), wine to run it, NSIS and zip to package it
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix perl xz-utils wine wine64 nsis zip
    # the package checks: the zip unpacked, and a Japanese locale for wine to read Japanese
    # folder names in their own code page
    unzip locales
    # fuzzing the wave path: clang with libFuzzer and the sanitizer runtimes
    clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
    if [[ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]]; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}"
