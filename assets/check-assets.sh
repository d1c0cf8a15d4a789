#!/usr/bin/env bash
# Checks the pictures drawn by make-assets.sh: sizes, PNG format, sampled colours, that icon.svg
# keeps the script's path data, and that remaking them gives the same bytes.
# Needs imagemagick and fonts-ipafont-gothic. Exits non-zero if any check fails.
set -euo pipefail
cd "$(dirname "$0")"

failures=0
check() { # <message> <command>...
    local message=$1
    shift
    if "$@"; then
        echo "ok   $message"
    else
        echo "FAIL $message"
        failures=$((failures + 1))
    fi
}
no_text_or_time_chunk() { ! LC_ALL=C grep -qa -e tIME -e tEXt -e zTXt -e iTXt "$1"; }

# file, width and height
while read -r file size; do
    actual=$(identify -format '%wx%h' "$file")
    check "$file is $actual (want $size)" test "$actual" = "$size"

    # 8-bit RGB with no text or time chunks, so remaking cannot change the bytes.
    format=$(identify -format '%[png:IHDR.color-type-orig]/%[png:IHDR.bit-depth-orig]' "$file")
    check "$file has colour type/bit depth $format (want 2/8)" test "$format" = 2/8
    check "$file has no time or text chunk" no_text_or_time_chunk "$file"
done <<'SIZES'
coin1.png 32x32
coin1@2x.png 64x64
coin2.png 32x32
coin2@2x.png 64x64
icon.png 32x32
icon@2x.png 64x64
icon-128.png 128x128
SIZES

# file, x, y, expected r,g,b, what the pixel shows
while read -r file x y want what; do
    got=$(convert "$file" -format \
        "%[fx:round(255*p{$x,$y}.r)],%[fx:round(255*p{$x,$y}.g)],%[fx:round(255*p{$x,$y}.b)]" info:)
    check "$file ($x,$y) $what is $got (want $want)" test "$got" = "$want"
done <<'PIXELS'
coin1.png 0 0 192,192,192 ground
coin1.png 15 1 0,0,0 rim
coin1.png 3 16 255,255,0 face
coin1.png 6 13 0,0,0 表-long-stroke
coin1.png 15 6 0,0,0 表-top-stem
coin1.png 10 8 255,255,0 face-between-strokes
coin1@2x.png 0 63 192,192,192 ground
coin1@2x.png 31 2 0,0,0 rim
coin1@2x.png 8 32 255,255,0 face
coin1@2x.png 20 31 0,0,0 表-long-stroke
coin1@2x.png 31 15 0,0,0 表-top-stem
coin2.png 31 31 192,192,192 ground
coin2.png 15 1 0,0,0 rim
coin2.png 3 16 255,128,64 face
coin2.png 6 7 0,0,0 裏-top-stroke
coin2.png 10 8 255,128,64 face-between-strokes
coin2@2x.png 63 0 192,192,192 ground
coin2@2x.png 31 2 0,0,0 rim
coin2@2x.png 8 32 255,128,64 face
coin2@2x.png 20 16 0,0,0 裏-top-stroke
icon.png 0 0 0,0,255 ground
icon.png 15 1 0,0,0 rim
icon.png 16 3 255,255,0 face
icon.png 7 10 255,0,0 5-top-bar
icon.png 15 15 255,255,0 inside-first-0
icon.png 25 15 255,0,0 last-0-right-side
icon@2x.png 63 63 0,0,255 ground
icon@2x.png 31 2 0,0,0 rim
icon@2x.png 14 20 255,0,0 5-top-bar
icon@2x.png 30 30 255,255,0 inside-first-0
icon-128.png 127 0 0,0,255 ground
icon-128.png 63 5 0,0,0 rim
icon-128.png 28 42 255,0,0 5-top-bar
icon-128.png 62 60 255,255,0 inside-first-0
PIXELS

for digit in 5 0; do
    path=$(sed -n "s/^readonly DIGIT_$digit='\(.*\)'\$/\1/p" make-assets.sh)
    check "icon.svg draws the digit $digit with the script's path data" \
        grep -qF -- "${path:-missing}" icon.svg
done

remade=$(mktemp -d)
trap 'rm -rf "$remade"' EXIT
cp make-assets.sh "$remade/"
"$remade/make-assets.sh"
for file in coin1.png coin1@2x.png coin2.png coin2@2x.png icon.png icon@2x.png icon-128.png; do
    check "$file is remade byte for byte" cmp -s "$file" "$remade/$file"
done

echo "$failures failure(s)"
((failures == 0))
