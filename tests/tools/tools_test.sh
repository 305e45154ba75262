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
check "no temporary file left" "! find . -name '*.tmp' | grep -q ."
exit $fail
