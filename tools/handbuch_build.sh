#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Handbuch from its AsciiDoc pages:
#   handbuch_build.sh html SOURCE_DIR OUT_DIR   one HTML page per .adoc file
#       (but the book), the pictures in OUT_DIR/bilder, the stylesheet beside
#   handbuch_build.sh pdf SOURCE_DIR OUT_FILE   the book handbuch.adoc as PDF
# Any warning of asciidoctor fails the build (missing pictures, broken
# includes, sections out of order). The build and the check both use this.
set -euo pipefail
usage() { echo "usage: handbuch_build.sh html|pdf SOURCE_DIR OUT" >&2; exit 2; }
(($# == 3)) || usage
mode=$1 src=$2 out=$3
here=$(cd "$(dirname "$0")" && pwd)
# German labels for what asciidoctor writes on its own; no time stamp, so
# that the same pages give the same files.
attributes=(-a lang=de -a imagesdir=bilder -a nofooter -a reproducible
            -a toc-title=Inhalt -a figure-caption=Abbildung -a table-caption=Tabelle
            -a example-caption=Beispiel -a note-caption=Hinweis -a tip-caption=Tipp
            -a important-caption=Wichtig -a warning-caption=Warnung -a caution-caption=Vorsicht
            -a chapter-signifier=Kapitel -a appendix-caption=Anhang -a part-signifier=Teil
            -a attribute-missing=warn -a untitled-label=Ohne\ Titel -a version-label=Version -a last-update-label=Stand)
case $mode in
html)
    pages=()
    for page in "$src"/*.adoc; do
        [[ $(basename "$page") == handbuch.adoc ]] || pages+=("$page")
    done
    ((${#pages[@]})) || { echo "handbuch_build.sh: no pages in $src" >&2; exit 1; }
    rm -rf "$out"
    mkdir -p "$out/bilder"
    if compgen -G "$src/bilder/*.png" >/dev/null; then cp "$src"/bilder/*.png "$out/bilder/"; fi
    # Every page but the start page leads back to the table of contents.
    topics=() start=()
    for page in "${pages[@]}"; do
        if [[ $(basename "$page") == index.adoc ]]; then start+=("$page"); else topics+=("$page"); fi
    done
    # One stylesheet beside the pages, and no web fonts: the pages load
    # nothing from the net.
    html=(asciidoctor --failure-level=WARN "${attributes[@]}" -a linkcss -a copycss -a webfonts! -D "$out")
    if ((${#topics[@]})); then
        "${html[@]}" -a docinfo=shared -a "docinfodir=$here/handbuch" "${topics[@]}"
    fi
    if ((${#start[@]})); then "${html[@]}" "${start[@]}"; fi
    # Not even the stylesheet's commented-out import of web fonts stays.
    sed -i '/^\/\* @import "https:/d' "$out/asciidoctor.css"
    ;;
pdf)
    mkdir -p "$(dirname "$out")"
    asciidoctor-pdf --failure-level=WARN "${attributes[@]}" -a "pdf-theme=$here/handbuch/pdf-theme.yml" -o "$out.tmp" "$src/handbuch.adoc"
    mv "$out.tmp" "$out"
    ;;
*) usage ;;
esac
