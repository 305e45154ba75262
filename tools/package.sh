#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package lettrix_VERSION_ARCH.deb out of a clean copy of
# the sources (the files git knows, with their changes, or the whole tree
# without build/), runs lintian on it and prints the path of the .deb as its
# last line (after a hint to "apt reinstall" when that version is installed
# already). Installs what the package build needs; run as root.
#   DEB_BUILD_OPTIONS=nocheck bash tools/package.sh   skips the tests
# The copy and the results go to build/package/. The copy keeps its place
# from one run to the next, so that ccache (used when installed) finds the
# objects of the last package build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

version=$(sed -n 's/^project(lettrix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
changelog_version=$(sed -n '1s/^lettrix (\([^)]*\)).*/\1/p' debian/changelog)
if [ -z "$version" ] || [ "$version" != "$changelog_version" ]; then
    echo "package.sh: debian/changelog is at version '$changelog_version', the project at '$version';" \
        "add a debian/changelog entry for the project version" >&2
    exit 1
fi

# The packaging tools, then the build dependencies debian/control names.
export DEBIAN_FRONTEND=noninteractive
bash "$(dirname "$0")/deps.sh" dpkg-dev debhelper lintian
if ! dpkg-checkbuilddeps debian/control 2>/dev/null; then
    apt-get update -qq
    apt-get build-dep -y -qq --no-install-recommends "$root"
fi

out=$root/build/package
copy=$out/lettrix-$version
rm -rf "$out"
mkdir -p "$copy"
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
        tar --null -T - -cf - | tar -xf - -C "$copy"
else
    tar --exclude=./build -cf - . | tar -xf - -C "$copy"
fi

if command -v ccache > /dev/null; then
    # debhelper gives the build a HOME of its own; the cache stays where it is.
    export CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
    export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
case " ${DEB_BUILD_OPTIONS:-} " in
    *" parallel="*) ;;
    *)
        jobs=$(nproc)
        export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:+$DEB_BUILD_OPTIONS }parallel=$jobs"
        ;;
esac

(cd "$copy" && dpkg-buildpackage -b -us -uc)

deb=$(ls "$out"/lettrix_"$version"_*.deb)
echo "=== lintian"
lintian --fail-on error "$deb"
# apt takes a .deb of the version already installed for that version and does
# nothing; a rebuild is installed with "apt reinstall".
installed=$(dpkg-query -W -f='${db:Status-Status} ${Version}' lettrix 2>/dev/null || true)
if [ "$installed" = "installed $changelog_version" ]; then
    echo "lettrix $changelog_version is installed already; to install this build over it: apt reinstall $deb"
fi
echo "$deb"
