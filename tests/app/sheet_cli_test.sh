#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lettrix --sheet as a shell sees it, without a display: the sheet in each
# format and family, the text from a file or standard input, exit codes.
#   sheet_cli_test.sh LETTRIX
set -u
lettrix=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

printf 'HALLO WELT 2026.' > text.txt
for family in 1 2 3 4 flag wink braille morse; do
    check "pdf $family" "\"$lettrix\" --sheet $family --output f$family.pdf --labels --key --title 'Probe' text.txt"
    check "pdf $family has a page" "pdfinfo f$family.pdf | grep -q '^Pages: *1$'"
done
check "png from stdin" "printf 'SOS' | \"$lettrix\" --sheet morse --output s.png && test -s s.png"
check "svg, text from -" "printf 'SOS' | \"$lettrix\" --sheet 4 --output s.svg - && grep -q '<svg' s.svg"
head -c 312 /dev/zero | tr '\0' 'A' > long.txt
check "312 signs on at most four A4 pages" "\"$lettrix\" --sheet 1 --output long.pdf long.txt && test \$(pdfinfo long.pdf | sed -n 's/^Pages: *//p') -le 4"

expect2() {  # a description, then the arguments; exit 2 with a message
    local what=$1; shift
    "$lettrix" "$@" < text.txt > out.txt 2> err.txt
    local rc=$?
    if [ $rc -ne 2 ] || ! [ -s err.txt ]; then echo "FAIL: $what (exit $rc)"; cat err.txt; fail=1; fi
}
expect2 "unknown family" --sheet 5 --output x.pdf
expect2 "no output" --sheet 1
expect2 "unknown suffix" --sheet 1 --output x.jpg
expect2 "unwritable pdf" --sheet 1 --output /nonexistent/x.pdf
expect2 "unwritable png" --sheet 1 --output /nonexistent/x.png
expect2 "missing text file" --sheet 1 --output x.pdf nonexistent.txt
expect2 "sheet options without --sheet" --labels
check "help names the sheet options" "\"$lettrix\" --help | grep -q -- '--sheet FAMILIE --output DATEI'"
exit $fail
