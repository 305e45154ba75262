#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renews the screenshots of the Handbuch in docs/handbuch/bilder: the
# program's windows on the offscreen platform, driven as a user would, at a
# fixed screen and a device pixel ratio of 1 (lettrix_handbuch_shots), and a
# sheet the program writes from the command line. Compresses them with
# optipng (installed when missing). Needs a release build (cmake --preset
# release && cmake --build --preset release).
#   bash tools/handbuch_shots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath "${1:-build/release}")
out=$root/docs/handbuch/bilder
for program in lettrix lettrix_handbuch_shots; do
    [ -x "$build/$program" ] || [ -x "$build/tools/$program" ] ||
        { echo "build first: cmake --build --preset release (no $program in $build)" >&2; exit 2; }
done
shots=$build/tools/lettrix_handbuch_shots
[ -x "$shots" ] || shots=$build/lettrix_handbuch_shots
bash "$(dirname "$0")/deps.sh" optipng
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM="offscreen:configfile=$root/tests/app/screen-1920x1080.json"
export QT_ENABLE_HIGHDPI_SCALING=0 QT_SCALE_FACTOR=1 LANG=de_DE.UTF-8 TZ=UTC
unset QT_FONT_DPI
mkdir -p "$work/bilder"
"$shots" --pictures "$build/pictures" "$work/bilder"
# A worksheet from the command line, its first page made smaller.
printf 'Gute Nacht\nKleiner Stern\n' > "$work/text.txt"
"$build/lettrix" --pictures "$build/pictures" --sheet braille --labels --title 'Braille-Schrift' --paper a5 \
    --output "$work/blatt.png" "$work/text.txt"
"$shots" --scale "$work/blatt.png" "$work/bilder/cli-arbeitsblatt.png" 600
optipng -quiet -o2 -strip all "$work"/bilder/*.png
mkdir -p "$out"
cp "$work"/bilder/*.png "$out/"
ls -l "$out"
