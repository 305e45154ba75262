#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshot of the main window for the AppStream metadata
# (docs/screenshot-main.png): starts Lettrix on a virtual display, cleans the
# greeting text and captures the window. Needs xvfb, xauth, xdotool and
# imagemagick, and a release build (cmake --preset release && cmake --build
# --preset release).
#   bash tools/screenshot.sh [PROGRAM] [OUTPUT]
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/lettrix}")
output=$(realpath -m "${2:-docs/screenshot-main.png}")
if [ -z "${DISPLAY:-}" ] || [ -z "${LETTRIX_ON_XVFB:-}" ]; then
    exec env LETTRIX_ON_XVFB=1 xvfb-run -a -s "-screen 0 1600x1000x24" bash "$0" "$program" "$output"
fi
cd /tmp  # the pictures come from beside the program
"$program" & pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
window=
for _ in $(seq 50); do
    window=$(xdotool search --name '^Lettrix$' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "no Lettrix window" >&2; exit 1; }
sleep 1
# "Eingabetext bereinigen" (button BitBtn4 at 1027, 688 in the window, 169 x 25).
xdotool mousemove --window "$window" 1111 700 click 1
sleep 1
import -window "$window" "$output"
echo "written: $output"
