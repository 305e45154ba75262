#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Times `lettrix-cli ascii --raw` against `od -An -v -tu1` and
# `lettrix-cli binary --raw` against `xxd -b` on the same random file, whole
# process each, output through a pipe (hyperfine --output=pipe) so that no
# tool can skip writing.
#
#   tools/compare_od_xxd.sh [LETTRIX_CLI] [SIZE_MIB]
#
# Defaults: build/release/lettrix-cli, 64 MiB. Needs hyperfine; without it
# each command is timed once with /usr/bin/time.
set -eu

cli=${1:-build/release/lettrix-cli}
size_mib=${2:-64}
[ -x "$cli" ] || { echo "no executable lettrix-cli at '$cli'" >&2; exit 2; }

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
input="$dir/random.bin"
head -c "$((size_mib * 1024 * 1024))" /dev/urandom > "$input"

if command -v hyperfine > /dev/null 2>&1; then
    hyperfine -N --output=pipe --warmup 1 --runs "${RUNS:-5}" \
        "$cli ascii --raw $input" "od -An -v -tu1 $input"
    hyperfine -N --output=pipe --warmup 1 --runs "${RUNS:-5}" \
        "$cli binary --raw $input" "xxd -b $input"
else
    for command in "$cli ascii --raw" "od -An -v -tu1" "$cli binary --raw" "xxd -b"; do
        echo "$command:"
        /usr/bin/time -f "  %e s elapsed, %M KiB peak" $command "$input" | cat > /dev/null
    done
fi
