#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lettrix --sheet as a shell sees it, without a display: the sheet in each
# format and family, the text from a file or standard input, exit codes;
# and under faults: a full disk (the file size limit with SIGXFSZ ignored),
# a folder where a page should go, closed or endless input, short memory.
#   sheet_cli_test.sh LETTRIX [SANITIZED(0/1)]
set -u
lettrix=$1
sanitized=${2:-0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

printf 'HALLO WELT 2026.' > text.txt
for family in 1 2 3 4 flag wink braille morse; do
    check "pdf $family" "\"$lettrix\" --sheet $family --output f$family.pdf --labels --key --title 'Probe' text.txt"
    check "pdf $family: the text's page, the key's page" "pdfinfo f$family.pdf | grep -q '^Pages: *2$'"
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

# expect CODE DESCRIPTION ARGUMENTS...: the exit code, and with a failure one
# line of our own on standard error (none of Qt's or libpng's).
expect() {
    local code=$1 what=$2; shift 2
    "$lettrix" "$@" > out.txt 2> err.txt
    local rc=$?
    if [ $rc -ne "$code" ]; then echo "FAIL: $what (exit $rc, expected $code)"; cat err.txt; fail=1; return; fi
    if [ "$code" -ne 0 ] && { [ "$(wc -l < err.txt)" -ne 1 ] || ! grep -q '^lettrix: ' err.txt; }; then
        echo "FAIL: $what: not one line of reason:"; cat err.txt; fail=1
    fi
}

# A full disk: the old file stays, exit 2, the reason names the file.
for suffix in pdf svg png; do
    "$lettrix" --sheet 1 --output "old.$suffix" text.txt
    cp "old.$suffix" "full.$suffix"
    (ulimit -f 8; trap '' XFSZ; expect 2 "full disk $suffix" --sheet 1 --labels --key --output "full.$suffix" text.txt
     exit $fail) || fail=1
    check "full disk $suffix: old file kept" "cmp -s old.$suffix full.$suffix"
    check "full disk $suffix: reason" "grep -q 'full.$suffix.*Grenze der Datei' err.txt"
done
check "full disk: no temporary file left" "! ls -A | grep -q '\.tmp\$'"

# A page set appears whole or not at all: a folder where page 3 should go.
mkdir set-3.png
expect 2 "folder in a page set" --sheet 2 --key --output set.png long.txt
check "folder in a page set: no page written" "[ \"\$(ls -A | grep '^set')\" = set-3.png ]"
check "folder in a page set: reason" "grep -q 'set-3.png.*Ordner' err.txt"
rmdir set-3.png

# Stopped by a signal at any moment of a four-page set: the signal's exit
# status or the whole set, never a temporary page.
for delay in 0.05 0.1 0.2 0.3 0.5; do
    printf 'alt' > kill.png
    env --default-signal "$lettrix" --sheet 1 --labels --key --output kill.png long.txt & pid=$!
    sleep $delay; kill -s INT $pid; wait $pid 2> /dev/null; rc=$?
    check "stopped after $delay s: no temporary file" "! ls -A | grep -q '\.tmp\$'"
    check "stopped after $delay s: old file or whole set" \
        "{ [ $rc -eq 130 ] && [ \"\$(cat kill.png)\" = alt ]; } || { [ $rc -eq 0 ] && [ -s kill-4.png ]; }"
    rm -f kill*.png
done

# A shorter set removes the pages of the older set that follow its last
# page, and only those: a page not in the row stays.
"$lettrix" --sheet 1 --key --output short.png long.txt
printf 'fremd' > short-6.png
printf 'SOS' | "$lettrix" --sheet 1 --output short.png
check "shorter set: later pages gone" "[ \"\$(ls short*)\" = \"\$(printf 'short-6.png\nshort.png')\" ]"
# A sheet of its own whose name looks like a later page is no page of the
# other sheet: it stays, and one line says so.
for suffix in png svg; do
    printf 'ZWEI' | "$lettrix" --sheet flag --output "klasse-2.$suffix"
    cp "klasse-2.$suffix" klasse-2.orig
    printf 'EINS' | "$lettrix" --sheet flag --output "klasse.$suffix" 2> err.txt; rc=$?
    check "$suffix: a sheet of its own stays" "[ $rc -eq 0 ] && cmp -s klasse-2.$suffix klasse-2.orig"
    check "$suffix: a sheet of its own named" "[ \$(wc -l < err.txt) -eq 1 ] && grep -qF '„klasse-2.$suffix“' err.txt"
done
# Files it never wrote stay, whatever their names, and one line says so.
for suffix in png svg; do
    for page in 2 3 5; do printf 'fremd %s' "$page" > "x-$page.$suffix"; done
    printf 'SOS' | "$lettrix" --sheet 1 --output "x.$suffix" 2> err.txt
    check "$suffix: unrelated pages stay" "[ \"\$(cat x-2.$suffix x-3.$suffix x-5.$suffix)\" = 'fremd 2fremd 3fremd 5' ]"
    check "$suffix: unrelated pages named" \
        "[ \"\$(cat err.txt)\" = \"lettrix: Warnung: Seiten eines älteren Bogens können übrig sein: „x-2.$suffix“ ist nicht als Seite dieses Bogens erkennbar und bleibt.\" ]"
done

# A picture that cannot be read: the file named (quoted, so that a space
# shows) and the reason, in one line.
mkdir pics
cp "$(dirname "$lettrix")"/pictures/*.bmp pics/
: > pics/flaga.bmp
head -c 100 pics/flagb.bmp > pics/flagb.bmp.part && mv pics/flagb.bmp.part pics/flagb.bmp
head -c 20000000 /dev/zero > pics/flagc.bmp
rm pics/flagd.bmp "pics/morse .bmp"
rm pics/flage.bmp && mkdir pics/flage.bmp
while IFS='|' read -r what text family folder message; do
    printf '%s' "$text" > pic.txt
    expect 2 "picture: $what" --pictures "$folder" --sheet "$family" --output pic.png pic.txt
    check "picture: $what: '$message'" "grep -qF -- '$message' err.txt"
done <<EOF
empty|A|1|pics|Bitmap ist ungültig: „flaga.bmp“ (leer)
truncated|B|1|pics|Bitmap ist ungültig: „flagb.bmp“
too large|C|1|pics|Bitmap ist ungültig: „flagc.bmp“ (zu groß)
missing|D|1|pics|Datei „flagd.bmp“ kann nicht geöffnet werden: die Datei oder den Ordner gibt es nicht
a folder|E|1|pics|Datei „flage.bmp“ kann nicht geöffnet werden: das ist ein Ordner
missing folder|A|1|/nonexistent|den Ordner „/nonexistent“ gibt es nicht
EOF
if [ "$(id -u)" -ne 0 ]; then  # root reads any file
    chmod 000 pics/flagf.bmp
    printf 'F' > pic.txt
    expect 2 "picture without rights" --pictures pics --sheet 1 --output pic.png pic.txt
    check "picture without rights: reason" "grep -qF 'Datei „flagf.bmp“ kann nicht geöffnet werden: keine Zugriffsrechte' err.txt"
fi
check "pictures that cannot be read: no sheet" "! ls pic*.png 2> /dev/null"
# A space is the gap between words: no picture is needed for it.
printf 'E E' > pic.txt
check "a space needs no picture" "\"$lettrix\" --pictures pics --sheet 4 --output gap.png pic.txt"

# The title in SVG markup and PDF metadata, control characters left out.
printf 'SOS' | "$lettrix" --sheet 4 --title "$(printf 'Klasse 4a & 4b <x> \001')" --output title.svg
check "svg title escaped" "grep -q '<title>Klasse 4a &amp; 4b &lt;x&gt; </title>' title.svg"
check "svg without control characters" "! LC_ALL=C grep -q \$'\\x01' title.svg"
# Characters XML 1.0 does not allow and other non-characters left out, in
# the markup and the PDF metadata; a character beyond U+FFFF stays.
odd=$(printf 'A\xef\xbf\xbfB\xef\xbf\xbeC\xef\xb7\x90D\xf0\x9f\x98\x80E\xf4\x8f\xbf\xbfF')
for suffix in svg pdf; do
    check "odd title $suffix" "printf 'SOS' | \"\$lettrix\" --sheet 4 --title \"\$odd\" --output odd.$suffix"
done
check "odd title: svg is XML" "xmllint --noout odd.svg"
check "odd title: svg title" "grep -q \"<title>ABCD\$(printf '\xf0\x9f\x98\x80')EF</title>\" odd.svg"
check "odd title: pdf title" "pdfinfo odd.pdf | grep -q \"^Title: *ABCD\$(printf '\xf0\x9f\x98\x80')EF\$\""

# A line break in the title begins a title line; a Windows-1252 title keeps
# its letters.
printf 'SOS' | "$lettrix" --sheet 4 --title "$(printf 'Klasse 4b\nMorse-\xdcbung')" --output lines.pdf
check "title lines follow its line breaks" "pdftotext -raw lines.pdf - | head -2 | tr '\n' '|' | grep -qx 'Klasse 4b|Morse-Übung|'"
printf 'SOS' | "$lettrix" --sheet 4 --title "$(printf 'Gr\xf6\xdfe')" --output cptitle.pdf
check "windows-1252 title" "pdfinfo cptitle.pdf | grep -q '^Title: *Größe\$'"

# The input: closed, a folder, unreadable, empty, endless.
"$lettrix" --sheet 1 --output closed.pdf <&- 2> err.txt; rc=$?
check "closed input: exit 2" "[ $rc -eq 2 ] && grep -q Standardeingabe err.txt && [ ! -e closed.pdf ]"
"$lettrix" --sheet 1 --output folder.pdf < . 2> err.txt; rc=$?
check "folder as input: exit 2" "[ $rc -eq 2 ] && grep -q 'Ordner' err.txt && [ ! -e folder.pdf ]"
expect 2 "folder as text file" --sheet 1 --output folder.pdf .
: | "$lettrix" --sheet 1 --output empty.pdf 2> err.txt; rc=$?
check "empty text: exit 1, no file" "[ $rc -eq 1 ] && [ ! -e empty.pdf ] && grep -q 'leer' err.txt"
printf ' \t\r\n \n' | "$lettrix" --sheet 1 --output blank.pdf 2> err.txt; rc=$?
check "blanks and line breaks alone: an empty text" "[ $rc -eq 1 ] && [ ! -e blank.pdf ] && grep -q 'leer' err.txt"
# A Windows-1252 text is read as the input pane reads such a file; characters
# of a UTF-8 text that Windows-1252 lacks are named as themselves, apart
# from a real "?".
printf 'Gr\xf6\xdfe \xfcber \xc4pfel?\r\n' > cp1252.txt
"$lettrix" --sheet braille --solution --output cp.pdf cp1252.txt 2> err.txt; rc=$?
check "windows-1252 text: umlauts kept in Braille" "[ $rc -eq 0 ] && [ ! -s err.txt ] && pdftotext -raw cp.pdf - | tr -d ' \n' | grep -q 'GRÖßEÜBERÄPFEL?'"
printf 'A?\xe4\xb8\xadB \xf0\x9f\x98\x80' | "$lettrix" --sheet morse --output lost.pdf 2> err.txt; rc=$?
check "characters outside windows-1252 named" "[ $rc -eq 0 ] && grep -qF '2 Zeichen nicht in Windows-1252, ausgelassen: „中“ (U+4E2D), „😀“ (U+1F600)' err.txt && ! grep -qF '„?“' err.txt"
printf 'A\xe4\xb8\xad' | "$lettrix" --sheet morse --strict --output strict.pdf 2> err.txt; rc=$?
check "strict refuses characters outside windows-1252" "[ $rc -eq 2 ] && [ ! -e strict.pdf ]"
printf '\n' | "$lettrix" --sheet 1 --key --output key.pdf; rc=$?
check "empty text with --key: the key alone" "[ $rc -eq 0 ] && pdfinfo key.pdf > /dev/null"
# Endless input is read only a little beyond the 2000 signs a sheet takes,
# in little memory, and refused naming the limit.
(if [ "$sanitized" != 1 ]; then ulimit -v 1000000; fi  # the sanitizers reserve far more
 yes 'HALLO WELT' | tr -d '\n' | timeout 20 "$lettrix" --sheet 1 --output endless.pdf 2> err.txt); rc=$?
check "endless input ends" "[ $rc -eq 2 ] && grep -q '2000 Zeichen (Zeichen nach der Umschrift' err.txt && [ ! -e endless.pdf ]"
head -c 2000 /dev/zero | tr '\0' 'A' > most.txt
check "2000 signs and line breaks are taken" "{ cat most.txt; printf '\n\n'; } | \"$lettrix\" --sheet 4 --output most.pdf"
printf 'A' >> most.txt
expect 2 "2001 signs" --sheet 4 --output most.pdf most.txt

# Worksheets: ordinary German text, exercise pages without a character of
# the text, solution pages with all of them, page numbers, a long title
# wrapped whole and searchable as typed.
printf 'Treffpunkt am Steg!\nÜbermorgen um 9 Uhr: bringt eure Flaggen mit.\n' > brief.txt
title='Treffpunkt der Flaggen-AG am Steg: eine Übung für die Klasse 4b mit Lösung, Schlüssel und Namen'
check "95 characters of title" "[ \${#title} -eq 95 ]"
"$lettrix" --sheet flag --exercise --solution --key --name-line --title "$title" --output ws.pdf brief.txt 2> err.txt
rc=$?
check "worksheet written despite ! and :" "[ $rc -eq 0 ] && [ \$(grep -c . err.txt) -eq 1 ]"
check "warning names what has no sign" "grep -qF '„!“ 1-mal, „:“ 1-mal, „.“ 1-mal' err.txt"
pages=$(pdfinfo ws.pdf | sed -n 's/^Pages: *//p')
check "exercise, key and solution: three pages" "[ \"$pages\" = 3 ]"
pdftotext -f 1 -l 1 ws.pdf page1.txt
pdftotext -raw -f 3 -l 3 ws.pdf page3.txt
# The exercise page holds the title, the name line and the page number only.
exercise=$(tr -s ' \n\f' '   ' < page1.txt | sed 's/ *$//')  # pages end with a form feed
check "exercise page: nothing of the text" '[ "$exercise" = "$title Name: Datum: Seite 1 von 3" ]'
check "title searchable as typed" "pdftotext ws.pdf - | grep -q 'Treffpunkt der Flaggen-AG'"
solution=$(grep -v -e Lösung -e Seite page3.txt | tr -d ' \n\f')
check "solution page: every character" '[ "$solution" = "TREFFPUNKTAMSTEG!UEBERMORGENUM9UHR:BRINGTEUREFLAGGENMIT." ]'
check "page numbers" "pdftotext ws.pdf - | grep -c 'Seite [123] von 3' | grep -qx 3"
expect 2 "strict refuses a character without a sign" --sheet flag --strict --output st.pdf brief.txt
check "strict: no file" "[ ! -e st.pdf ]"
check "a title of more than three lines: cut with a warning" \
    "printf 'SOS' | \"$lettrix\" --sheet 4 --title \"\$title \$title \$title \$title\" --output cut.pdf 2>&1 | grep -q Titel"

# Size and paper: rows and pages follow them.
for args in "--size 25:38:595 x 842" "--paper letter:16:612 x 792" "--paper a5 --landscape:34:595 x 420" ":15:595 x 842"; do
    IFS=: read -r options expected size <<< "$args"
    check "$options" "head -c 2000 most.txt | \"$lettrix\" --sheet morse $options --output size.pdf"
    check "$options: $expected pages" "pdfinfo size.pdf | grep -q '^Pages: *$expected\$'"
    check "$options: $size" "pdfinfo size.pdf | grep -q 'Page size: *$size'"
done
expect2 "size out of range" --sheet 1 --size 9 --output x.pdf text.txt
expect2 "unknown paper" --sheet 1 --paper a3 --output x.pdf text.txt
printf 'SOS' | "$lettrix" --sheet 4 --paper letter --output letter.svg
check "svg of exactly the paper's size" "grep -q '<svg width=\"215.9mm\" height=\"279.4mm\"' letter.svg"

# A user's own picture goes into the PDF without loss (no JPEG).
mkdir own
cp "$(dirname "$lettrix")"/pictures/flag*.bmp own/
cp "$(dirname "$lettrix")"/pictures/morsea.bmp own/flaga.bmp
printf 'A' | "$lettrix" --pictures own --sheet 1 --output own.pdf
check "own picture in the pdf" "pdfimages -list own.pdf | grep -q ' image '"
check "own picture lossless" "! pdfimages -list own.pdf | grep -qw jpeg"

# --help and --version check their writes.
for option in --help --version; do
    "$lettrix" $option > /dev/full 2> err.txt; rc=$?
    check "$option to a full disk" "[ $rc -eq 2 ] && grep -q 'kein Platz' err.txt"
done

# Short memory ends with exit 2 and a reason, or with the sheet; never with
# a crash. From where the program cannot even start to where it needs no
# care.
if [ "$sanitized" != 1 ]; then  # the sanitizers need far more address space
    for kb in 110000 140000 170000 200000 230000 260000; do
        for suffix in png pdf svg; do
            rm -f mem*."$suffix"
            (ulimit -v $kb; "$lettrix" --sheet 1 --labels --key --output "mem.$suffix" long.txt > /dev/null 2> err.txt)
            rc=$?
            if [ $rc -eq 2 ]; then
                check "memory $kb $suffix: reason, no file" "grep -q 'nicht genug Speicher' err.txt && ! ls mem*.$suffix 2> /dev/null"
            elif [ $rc -ne 0 ]; then
                echo "FAIL: memory $kb $suffix: exit $rc"; cat err.txt; fail=1
            fi
        done
    done
fi
exit $fail
