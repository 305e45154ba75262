#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The check of the Handbuch in the test command: the pages, pictures and
# links (tools/handbuch_check.py), then the HTML and the PDF built without a
# single warning (tools/handbuch_build.sh), into a temporary folder.
#   handbuch_check.sh [SOURCE_DIR]     (default docs/handbuch)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=${1:-$here/../docs/handbuch}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
python3 "$here/handbuch_check.py" "$src" || status=1
# asciidoctor fails on a warning; anything else it says is a fault too.
for mode in html pdf; do
    out=$work/html
    [ "$mode" = pdf ] && out=$work/lettrix-handbuch.pdf
    if ! bash "$here/handbuch_build.sh" "$mode" "$src" "$out" 2> "$work/$mode.log" || [ -s "$work/$mode.log" ]; then
        echo "the $mode build of the Handbuch gives warnings:"
        cat "$work/$mode.log"
        status=1
    fi
done
[ "$status" = 0 ] && echo "Handbuch: pages, pictures and links complete; HTML and PDF built without warnings"
exit "$status"
