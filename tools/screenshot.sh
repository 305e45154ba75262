#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a screenshot for the AppStream metadata and the developer notes:
# starts Lettrix on a virtual display and captures one window.
#   main    the main window after cleaning the greeting text
#           (docs/screenshot-main.png)
#   enigma  "Chiffren > Enigma-Maschine" after typing a few letters
#           (docs/screenshot-enigma.png)
# Needs xvfb, xauth, xdotool and imagemagick (installed when missing), and a
# release build (cmake --preset release && cmake --build --preset release).
#   bash tools/screenshot.sh [main|enigma] [PROGRAM] [OUTPUT]
set -euo pipefail
cd "$(dirname "$0")/.."
shot=main
case ${1:-} in main | enigma) shot=$1; shift ;; esac
program=$(realpath "${1:-build/release/lettrix}")
output=$(realpath -m "${2:-docs/screenshot-$shot.png}")
if [ -z "${DISPLAY:-}" ] || [ -z "${LETTRIX_ON_XVFB:-}" ]; then
    bash tools/deps.sh xvfb xauth xdotool imagemagick
    exec env LETTRIX_ON_XVFB=1 xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$shot" "$program" "$output"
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
case $shot in
main)
    # "Eingabetext bereinigen" (button BitBtn4 at 1027, 688 in the window, 169 x 25).
    xdotool mousemove --window "$main" 1111 700 click 1
    sleep 1
    window=$main
    ;;
enigma)
    # A click on "Chiffren" in the menu bar, then its first entry.
    xdotool mousemove --window "$main" 177 8 click 1
    sleep 0.5
    xdotool key Down Return
    window=$(find_window '^Enigma-Maschine$')
    sleep 1
    xdotool windowfocus --sync "$window"
    xdotool type --delay 80 'WETTERBERICHT'
    sleep 0.5
    ;;
esac
import -window "$window" "$output"
echo "written: $output"
