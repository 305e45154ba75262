#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every include under src/ points down the room order (see
# docs/ARCHITECTURE.md): core <- signs <- platform <- sheets, sound <- the
# windows' rooms (graphic, charts, ciphers, practice) <- app; cli stands on the core
# alone. The core and cli include no Qt header either. Prints each include
# that runs against the order and fails if there is one.
#   bash tools/include_check.sh [SOURCE_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
src=${1:-src}
if [ ! -d "$src" ]; then
    echo "include_check: no folder $src" >&2
    exit 2
fi

# The rooms each room may include (itself always).
declare -A allowed=(
    [core]=""
    [signs]="core"
    [platform]="core signs"
    [sheets]="core signs platform"
    [sound]="core signs platform"
    [graphic]="core signs platform sheets sound"
    [charts]="core signs platform sheets sound"
    [ciphers]="core signs platform sheets sound"
    [practice]="core signs platform sheets sound"
    [app]="core signs platform sheets sound graphic charts ciphers practice"
    [cli]="core"
)
qt_free=" core cli "

faults=0
fault() {
    echo "$1" >&2
    faults=$((faults + 1))
}

while IFS= read -r -d '' file; do
    relative=${file#"$src"/}
    room=${relative%%/*}
    if [ "$room" = "$relative" ]; then
        fault "$file: a source outside every room (src/ROOM/...)"
        continue
    fi
    if [ -z "${allowed[$room]+set}" ]; then
        fault "$file: the room $room is not in the room order of tools/include_check.sh"
        continue
    fi
    while IFS=: read -r line include; do
        # A room's header can be named in quotes or, as src is on the include
        # path, in angle brackets: both count.
        quoted=""
        if [[ $include =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
            quoted=${BASH_REMATCH[1]}
        elif [[ $include =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([a-z]+)/([^\>]*)\> ]] &&
            [ -n "${allowed[${BASH_REMATCH[1]}]+set}" ]; then
            quoted="${BASH_REMATCH[1]}/${BASH_REMATCH[2]}"
        fi
        if [ -n "$quoted" ]; then
            target=$quoted
            if [[ /$target/ == */../* || /$target/ == */./* ]]; then
                fault "$file:$line: include \"$target\" with a relative step (write the room's path)"
                continue
            fi
            case $target in
                *.moc | moc_*) continue ;;
            esac
            to=${target%%/*}
            if [ "$to" = "$target" ]; then
                fault "$file:$line: include \"$target\" without its room (write \"$room/$target\")"
            elif [ "$to" != "$room" ] && [[ " ${allowed[$room]} " != *" $to "* ]]; then
                fault "$file:$line: $room may not include \"$target\" (it may include: $room ${allowed[$room]})"
            fi
        elif [[ $qt_free == *" $room "* && $include =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<((Q[A-Za-z]*|qt[A-Za-z]*/|q[a-z0-9_]*\.h)[^\>]*)\> ]]; then
            fault "$file:$line: $room is Qt-free, yet includes <${BASH_REMATCH[1]}>"
        fi
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \
    -o -name '*.cxx' -o -name '*.hh' -o -name '*.hxx' -o -name '*.inl' -o -name '*.ipp' \) -print0 | sort -z)

if [ "$faults" -gt 0 ]; then
    echo "includes: $faults against the room order" >&2
    exit 1
fi
echo "includes: every one points down the room order"
