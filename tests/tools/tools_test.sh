#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The build's own tools as a shell sees them: --help (and its write checked),
# no output folder taken for an option, every file whole.
#   tools_test.sh PICTURE_GENERATOR ICON_RENDERER ICON_SVG
set -u
generator=$1
renderer=$2
icon=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

for tool in "$generator" "$renderer"; do
    name=$(basename "$tool")
    check "$name --help" "\"$tool\" --help | grep -q '^usage: '"
    check "$name --help to a full disk" "! \"$tool\" --help > /dev/full 2> /dev/null"
    check "$name: an option is no folder" "! \"$tool\" --hilfe \"$icon\" 2> /dev/null && ! \"$tool\" \"$icon\" -x 2> /dev/null"
done
check "nothing written for an option" "[ -z \"\$(ls -A)\" ]"

check "pictures drawn" "\"$generator\" ./-bilder > /dev/null && [ \$(ls ./-bilder/*.bmp | wc -l) -gt 150 ]"
check "icons drawn" "\"$renderer\" \"$icon\" icons && [ -s icons/48x48/apps/lettrix.png ] && cmp -s \"$icon\" icons/scalable/apps/lettrix.svg"
# A full disk: one line naming the file, exit 2, the old set as it was.
printf 'alt' > ./-bilder/flag0.bmp
(ulimit -f 8; trap '' XFSZ; "$generator" ./-bilder > /dev/null 2> err.txt); rc=$?
check "pictures on a full disk: exit 2, one line" "[ $rc -eq 2 ] && [ \$(wc -l < err.txt) -eq 1 ] && grep -q '^lettrix_picture_generator: cannot write .*flag0.bmp: File too large' err.txt"
check "pictures on a full disk: old set kept" "[ \"\$(cat ./-bilder/flag0.bmp)\" = alt ]"
cp icons/256x256/apps/lettrix.png old.png
printf alt > icons/16x16/apps/lettrix.png
(ulimit -f 2; trap '' XFSZ; "$renderer" "$icon" icons 2> err.txt); rc=$?
check "icons on a full disk: exit 2, one line" "[ $rc -eq 2 ] && [ \$(wc -l < err.txt) -eq 1 ] && grep -q '^lettrix_icon_renderer: cannot write .*256x256/apps/lettrix.png: File too large' err.txt"
check "icons on a full disk: old set kept" "cmp -s old.png icons/256x256/apps/lettrix.png && [ \"\$(cat icons/16x16/apps/lettrix.png)\" = alt ]"
# Input and output that cannot be used: exit 2, one line with the reason.
touch a-file
mkdir unreadable.svg
printf 'kein SVG' > broken.svg
while IFS='|' read -r what reason args; do
    eval "set -- $args"
    "$@" > /dev/null 2> err.txt; rc=$?
    check "$what: exit 2 with '$reason'" "[ $rc -eq 2 ] && [ \$(wc -l < err.txt) -eq 1 ] && grep -q '$reason' err.txt"
done <<EOF
file as picture folder|a-file as the output folder: it is no folder|"\$generator" a-file
file as icon folder|a-file as the output folder: it is no folder|"\$renderer" "\$icon" a-file
missing icon|cannot read missing.svg: No such file or directory|"\$renderer" missing.svg out
folder as icon|cannot read unreadable.svg: Is a directory|"\$renderer" unreadable.svg out
no SVG|cannot read broken.svg: not a valid SVG picture|"\$renderer" broken.svg out
EOF
check "no temporary file left" "! find . -name '*.tmp' | grep -q ."
exit $fail
