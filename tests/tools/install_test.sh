#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed tree, as the Debian package takes it: `cmake --install` with
# the prefix /usr into a staging folder holds both programs, the whole
# picture set, the manual pages, the completion, the desktop entry, the
# metadata and the icons; the programs run from / and find their pictures
# beside them; debian/changelog is at the project version.
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$1
source=$2
version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

dest=$work/root
if ! DESTDIR=$dest cmake --install "$build" --prefix /usr > "$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
usr=$dest/usr
for f in bin/lettrix bin/lettrix-cli share/man/man1/lettrix.1 share/man/man1/lettrix-cli.1 \
    share/bash-completion/completions/lettrix-cli share/applications/lettrix.desktop \
    share/metainfo/de.lettrix.Lettrix.metainfo.xml share/icons/hicolor/scalable/apps/lettrix.svg \
    share/doc/lettrix/README.md; do
    check "installs $f" "test -s '$usr/$f'"
done
for size in 16 32 48 64 128 256; do
    check "installs the ${size}-pixel icon" "test -s '$usr/share/icons/hicolor/${size}x${size}/apps/lettrix.png'"
done
# The picture set as built, without the contact sheets.
list() { find "$1" -mindepth 1 -maxdepth 1 ! -name 'contact-*' -printf '%f %s\n' | LC_ALL=C sort; }
list "$build/pictures" > "$work/built"
list "$usr/share/lettrix/pictures" > "$work/installed"
check "installs every picture and no contact sheet" "test -s '$work/built' && diff '$work/built' '$work/installed'"
# The Handbuch, when the build made it: the HTML pages with their pictures
# and the book.
if [ -d "$build/handbuch/html" ]; then
    check "installs the Handbuch's pages and pictures" \
        "test -s '$usr/share/lettrix/handbuch/html/index.html' && test -s '$usr/share/lettrix/handbuch/html/asciidoctor.css' && diff -r '$build/handbuch/html' '$usr/share/lettrix/handbuch/html'"
    check "installs the printable Handbuch" "test -s '$usr/share/lettrix/handbuch/pdf/lettrix-handbuch.pdf'"
fi
check "the desktop entry starts the installed program" \
    "grep -qx 'Exec=/usr/bin/lettrix' '$usr/share/applications/lettrix.desktop'"
# The menu's working folder (the home folder) stays: the file dialogs open
# there, and the program finds its pictures beside itself, as below from /.
check "the desktop entry names no working folder" \
    "! grep -q '^Path=' '$usr/share/applications/lettrix.desktop'"

# From / the programs work and lettrix finds the installed pictures (a sheet
# with its key loads a picture of every sign).
printf 'SOS 2026' > "$work/text.txt"
check "lettrix-cli --version from /" "(cd / && '$usr/bin/lettrix-cli' --version) | grep -q '$version'"
for family in flag wink braille morse; do
    check "lettrix --sheet $family from /" \
        "(cd / && '$usr/bin/lettrix' --sheet $family --key --output '$work/$family.pdf' '$work/text.txt') && test -s '$work/$family.pdf'"
done
# Without the pictures, the sheet fails: the check above saw them.
mv "$usr/share/lettrix/pictures" "$work/moved"
check "lettrix --sheet fails without the pictures" \
    "! (cd / && '$usr/bin/lettrix' --sheet 1 --output '$work/none.pdf' '$work/text.txt' 2> /dev/null)"

check "debian/changelog is at the project version" \
    "head -n 1 '$source/debian/changelog' | grep -q '^lettrix ($version) '"
exit $fail
