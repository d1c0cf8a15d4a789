#!/usr/bin/env bash
# Draws the two coin pictures and the window icon into this folder:
#   coin1.png, coin1@2x.png  yellow coin marked 表 on light grey (front)
#   coin2.png, coin2@2x.png  orange coin marked 裏 on light grey (back)
#   icon.png, icon@2x.png, icon-128.png  yellow coin marked 500 in red on blue
# The PNGs are committed so that building needs no ImageMagick; rerun this after changing a drawing
# (needs imagemagick and fonts-ipafont-gothic). The same inputs give the same bytes.
# icon.svg is drawn by hand on the same 32-unit grid as the shapes below; keep the two in step.
set -euo pipefail
cd "$(dirname "$0")"

readonly FONT=/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf
readonly GREY='rgb(192,192,192)'
readonly YELLOW='rgb(255,255,0)'
readonly ORANGE='rgb(255,128,64)'
readonly BLUE='rgb(0,0,255)'
readonly RED='rgb(255,0,0)'
# Shapes are drawn unantialiased at SS times the picture size and then box-averaged, which gives
# exact coverage at the edges and leaves every fully covered pixel its exact colour.
readonly SS=8

# The coin on a 32-unit grid: centre, outer radius of the rim, radius of the face inside it.
readonly DISC='circle 16,16 16,0.5'
readonly FACE='circle 16,16 16,2'

# "500" on the same grid: digits 6 wide and 12 high with 2-unit strokes, one unit apart, written
# as relative paths from their left edge one unit below the top (ImageMagick cannot follow a move
# with another move); icon.svg uses the same path data.
readonly DIGIT_5='v-1 h6 v2 h-4 v2 h3 l1,1 v6 l-1,1 h-4 l-1,-1 v-2 h2 v1 h2 v-4 h-4 z'
readonly DIGIT_0='l1,-1 h4 l1,1 v10 l-1,1 h-4 l-1,-1 z m2,1 v8 h2 v-8 z'
readonly FIVE_HUNDRED="path 'M6,11 $DIGIT_5' path 'M13,11 $DIGIT_0' path 'M20,11 $DIGIT_0'"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ImageMagick keeps no timestamps or other variable chunks, and writes plain 8-bit RGB.
write_png() { # <input> <output.png>
    convert "$1" +set date:create +set date:modify -strip \
        -define png:exclude-chunks=date,time -define png:color-type=2 -define png:bit-depth=8 \
        "png:$2"
}

# Draws grid-unit primitives at <size> pixels on <ground> into <out> (MIFF).
draw_shapes() { # <size> <ground> <out> <fill> <primitives> [<fill> <primitives>]...
    local size=$1 ground=$2 out=$3
    shift 3
    # IM puts pixel centres on integers; shift by half a pixel so a unit square covers whole pixels.
    local place="translate -0.5,-0.5 scale $((size * SS / 32)),$((size * SS / 32))"
    local args=()
    while (($# >= 2)); do
        args+=(-fill "$1" -draw "$place $2")
        shift 2
    done
    convert -size $((size * SS))x$((size * SS)) "xc:$ground" +antialias "${args[@]}" \
        -scale "${size}x${size}" "miff:$out"
}

# A character drawn pixel by pixel ('#' black), for the 32-pixel coins where outline fonts blur.
bitmap_glyph() { # <out.pbm>, map on stdin
    local rows
    rows=$(cat)
    {
        echo P1
        echo "$(head -n1 <<<"$rows" | tr -d '\n' | wc -c) $(wc -l <<<"$rows")"
        sed 's/#/1 /g; s/\./0 /g' <<<"$rows"
    } >"$1"
}

bitmap_glyph "$work/omote.pbm" <<'MAP'
.........##.........
..################..
.........##.........
.........##.........
...##############...
.........##.........
.........##.........
####################
........##..........
.......##.......##..
.....###.##....##...
...###....##.##.....
....##.....###......
....##......##......
....##.......##.....
....##...#....##....
....##..##.....##...
....##.##.......###.
....####.........###
....##............##
MAP

bitmap_glyph "$work/ura.pbm" <<'MAP'
.........##.........
####################
....................
...##############...
...##....##....##...
...##############...
...##....##....##...
...##############...
.........##.........
...##############...
.........##.........
####################
........##......##..
......###.##...##...
...####....####.....
....##......##......
....##.......##.....
....##..##....##....
....##.##......###..
....###.........####
MAP

coin() { # <name> <face colour> <character> <bitmap>
    local name=$1 colour=$2 char=$3 bitmap=$4
    draw_shapes 32 "$GREY" "$work/$name.miff" black "$DISC" "$colour" "$FACE"
    convert "$work/$name.miff" \( "$bitmap" -transparent white \) -geometry +6+6 -composite \
        "miff:$work/$name-marked.miff"
    write_png "$work/$name-marked.miff" "$name.png"

    draw_shapes 64 "$GREY" "$work/$name@2x.miff" black "$DISC" "$colour" "$FACE"
    # Centred on the ink, not on the font's line box.
    convert -background none -fill black -font "$FONT" -pointsize 44 "label:$char" -trim +repage \
        "miff:$work/$name-char.miff"
    convert "$work/$name@2x.miff" "$work/$name-char.miff" -gravity center -composite \
        "miff:$work/$name@2x-marked.miff"
    write_png "$work/$name@2x-marked.miff" "$name@2x.png"
}

coin coin1 "$YELLOW" 表 "$work/omote.pbm"
coin coin2 "$ORANGE" 裏 "$work/ura.pbm"

for size in 32 64 128; do
    draw_shapes $size "$BLUE" "$work/icon-$size.miff" black "$DISC" "$YELLOW" "$FACE" "$RED" "$FIVE_HUNDRED"
done
write_png "$work/icon-32.miff" icon.png
write_png "$work/icon-64.miff" icon@2x.png
write_png "$work/icon-128.miff" icon-128.png
