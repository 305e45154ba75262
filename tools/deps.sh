#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian 12 packages Lettrix needs to build, run and test,
# skipping those already present. Run as root. The other tools name what
# they need beyond that (a virtual display, the packaging tools, ...):
#   deps.sh              the project's own packages, without recommends
#   deps.sh PACKAGE...   just these, with what they recommend
set -euo pipefail
recommends=(--no-install-recommends)
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev fonts-liberation bash-completion clang libclang-rt-14-dev
          qt6-translations-l10n qt6-svg-dev qt6-multimedia-dev desktop-file-utils appstream poppler-utils libpng-dev
          libxml2-utils clang-format clang-tidy python3 asciidoctor ruby-asciidoctor-pdf
          fonts-dejavu-core fonts-droid-fallback)
if (($#)); then packages=("$@") recommends=(); fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${recommends[@]}" "${missing[@]}"
fi
