#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of both windows on virtual screens of 1920 x 1080 and
# 1366 x 768 at scale factors 1, 1.25 and 2 (docs/screens/main-*.png and
# pictavo-*.png). Lettrix is operated through the accessibility bus
# (tools/screens.py): it cleans its sample text, and the whole screen is
# captured as a user would see it; then it opens "Pictavo" with the flags,
# fills the grid, and the screen is captured again.
# Needs a release build; installs xvfb, dbus-x11, at-spi2-core,
# python3-pyatspi and imagemagick when missing.
#   bash tools/screens.sh [OUTPUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=$(realpath -m "${1:-docs/screens}")
bash "$(dirname "$0")/deps.sh" xvfb xauth dbus-x11 at-spi2-core python3-pyatspi imagemagick >/dev/null
[ -x build/release/lettrix ] || { echo "build first: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
mkdir -p "$out"
display=:${LETTRIX_SCREENS_DISPLAY:-95}
for screen in 1920x1080 1366x768; do
    for scale in 1 1.25 2; do
        Xvfb "$display" -screen 0 "${screen}x24" >/dev/null 2>&1 &
        xvfb=$!
        sleep 0.5
        (
            export DISPLAY=$display
            eval "$(dbus-launch --sh-syntax)"
            trap 'kill "$app" "$DBUS_SESSION_BUS_PID" 2>/dev/null || true' EXIT
            /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
            sleep 1
            (cd /tmp && QT_SCALE_FACTOR=$scale QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$root/build/release/lettrix") >/dev/null 2>&1 &
            app=$!
            for stage in main pictavo; do
                /usr/bin/python3 tools/screens.py "$stage"
                sleep 0.5
                import -window root "$out/$stage-$screen-$scale.png"
                echo "written: $out/$stage-$screen-$scale.png"
            done
        )
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    done
done
