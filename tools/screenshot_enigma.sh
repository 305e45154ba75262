#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshot of the Enigma window for the developer notes (docs/DEVELOPMENT.md)
# (docs/screenshot-enigma.png): starts Lettrix on a virtual display, opens
# "Chiffren > Enigma-Maschine", types a few letters and captures the window.
# Needs xvfb, xauth, xdotool and imagemagick, and a release build.
#   bash tools/screenshot_enigma.sh [PROGRAM] [OUTPUT]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/lettrix}")
output=$(realpath -m "${2:-docs/screenshot-enigma.png}")
if [ -z "${DISPLAY:-}" ] || [ -z "${LETTRIX_ON_XVFB:-}" ]; then
    exec env LETTRIX_ON_XVFB=1 xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$program" "$output"
fi
cd /tmp  # the pictures come from beside the program
"$program" & pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
find_window() {
    local found=
    for _ in $(seq 50); do
        found=$(xdotool search --name "$1" 2>/dev/null | head -1) && [ -n "$found" ] && break
        sleep 0.2
    done
    [ -n "$found" ] || { echo "no window $1" >&2; exit 1; }
    echo "$found"
}
main=$(find_window '^Lettrix$')
sleep 1
# A click on "Chiffren" in the menu bar, then its first entry.
xdotool mousemove --window "$main" 177 8 click 1
sleep 0.5
xdotool key Down Return
enigma=$(find_window '^Enigma-Maschine$')
sleep 1
xdotool windowfocus --sync "$enigma"
xdotool type --delay 80 'WETTERBERICHT'
sleep 0.5
import -window "$enigma" "$output"
echo "written: $output"
