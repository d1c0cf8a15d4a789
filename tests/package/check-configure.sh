#!/usr/bin/env bash
# A packager's build: configured without the tests and the benchmarks, it must not ask for any
# test framework. GoogleTest and Qt Test are made unfindable, so a find_package of either that
# slipped outside BUILD_TESTING fails the configure.
# usage: check-configure.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
build=$(mktemp -d "${TMPDIR:-/tmp}/morvane-packager.XXXXXX")
trap 'rm -rf "$build"' EXIT
if ! cmake -S "$source_dir" -B "$build" -G Ninja -DBUILD_TESTING=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON \
    >"$build/configure.log" 2>&1; then
    echo "FAIL: the build without tests does not configure:" >&2
    tail -n 30 "$build/configure.log" >&2
    exit 1
fi
if grep -q 'add_test\|gtest' "$build/build.ninja"; then
    echo "FAIL: the build without tests still builds a test" >&2
    exit 1
fi
echo "configured without tests in $build"
