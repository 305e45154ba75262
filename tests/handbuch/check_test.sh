#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/handbuch_check.sh on a small Handbuch made here: it passes on the
# whole one and fails, naming the fault, on each broken copy.
#   check_test.sh SOURCE_DIR
set -u
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

slugs=(erste-schritte bereinigen enigma-bloecke polybius buchstabiertafeln fernschreib-codes ascii-binaer-dezimal
       morse braille pictavo arbeitsblaetter code-tafeln chiffren ueben lettrix-cli tastatur)
shots=(hauptfenster bereinigen enigma-stil polybius buchstabieren fernschreib ascii-binaer morse-text morse-ton
       morse-mithoeren braille pictavo arbeitsblatt-dialog arbeitsblatt code-tafeln enigma-maschine chiffren-dialog
       koch-trainer ueben-geben ueben-quiz cli-arbeitsblatt tastatur)
good=$work/good
mkdir -p "$good/bilder"
cp "$source/docs/handbuch/handbuch.adoc" "$good/"
# A picture of one grey pixel under every screenshot name.
python3 - "$good/bilder" "${shots[@]}" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 1, 1, 8, 0, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(b"\x00\x80")) + chunk(b"IEND", b""))
for name in sys.argv[2:]:
    open(f"{sys.argv[1]}/{name}.png", "wb").write(png)
PY
{
    printf '= Lettrix-Handbuch\n\nDas Handbuch.\n\n'
    for s in "${slugs[@]}"; do printf '* xref:%s.adoc#%s[%s]\n' "$s" "$s" "$s"; done
} > "$good/index.adoc"
for s in "${slugs[@]}"; do
    printf '[#%s]\n= Seite %s\n\nZur xref:morse.adoc#morse-ton[Tonausgabe].\n\nimage::hauptfenster.png[Ein Bild]\n\n' \
        "$s" "$s" > "$good/$s.adoc"
done
printf '[#morse-ton]\n== Als Ton\n\nimage::morse-ton.png[Der Ton]\n' >> "$good/morse.adoc"

check() {  # NAME EXPECTED-OUTPUT-OR-EMPTY SHELL-COMMAND-THAT-BREAKS-A-COPY
    local dir=$work/$1
    cp -r "$good" "$dir"
    (cd "$dir" && eval "$3")
    bash "$source/tools/handbuch_check.sh" "$dir" > "$work/out" 2>&1
    local status=$?
    if [ -z "$2" ]; then
        [ "$status" = 0 ] || { echo "FAIL: $1: the check fails:"; cat "$work/out"; fail=1; }
    elif [ "$status" = 0 ]; then
        echo "FAIL: $1: the check passes"; fail=1
    elif ! grep -qF -- "$2" "$work/out"; then
        echo "FAIL: $1: the check does not say \"$2\":"; cat "$work/out"; fail=1
    fi
}
check whole "" ":"
check missing-picture "polybius.adoc: the picture fehlt.png is not in bilder/" \
    "sed -i 's/image::hauptfenster.png/image::fehlt.png/' polybius.adoc"
check missing-screenshot "bilder/braille.png: the screenshot of braille.adoc is missing" "rm bilder/braille.png"
check missing-topic "chiffren.adoc: the topic page is missing" "rm chiffren.adoc"
check no-screenshot "tastatur.adoc: shows no screenshot" "sed -i '/^image::/d' tastatur.adoc"
check link-to-missing-page "braille.adoc: the link gibtsnicht.adoc#x leads to a missing page" \
    "echo 'Siehe xref:gibtsnicht.adoc#x[dort].' >> braille.adoc"
check link-to-missing-id "pictavo.adoc: the link morse.adoc#morse-licht leads to an id" \
    "echo 'Siehe xref:morse.adoc#morse-licht[Licht].' >> pictavo.adoc"
check link-in-page "pictavo.adoc: the link nirgends leads to an id" \
    "echo 'Siehe <<nirgends>>.' >> pictavo.adoc"
check topic-not-in-contents "index.adoc: the table of contents does not link polybius.adoc" \
    "sed -i '/polybius/d' index.adoc"
check topic-not-in-book "handbuch.adoc: does not include the topic pages in order" \
    "sed -i '/include::braille/d' handbuch.adoc"
check link-to-html-page "polybius.adoc: link:fehlt.html leads nowhere the Handbuch holds" \
    "echo 'Siehe link:fehlt.html[hier].' >> polybius.adoc"
check page-nobody-reaches "neu.adoc: a page in neither the table of contents nor the book" \
    "printf '[#neu]\\n= Neu\\n\\nimage::hauptfenster.png[Ein Bild]\\n' > neu.adoc"
check missing-attribute "skipping reference to missing attribute: gibtsnicht" "echo 'Text {gibtsnicht}.' >> braille.adoc"
check build-warning "section title out of sequence" "printf '\n==== Zu tief\n\nText.\n' >> polybius.adoc"
exit $fail
