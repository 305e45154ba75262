#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Completes lettrix-cli command lines with the installed bash-completion
# framework and the program's completion script, and checks the candidates.
#   completion_test.sh SOURCE_DIR
set -u
source /usr/share/bash-completion/bash_completion
source "$1/tools/bash-completion/lettrix-cli"
failed=0

# expect "COMMAND LINE" "EXPECTED CANDIDATES"; the last word is being completed.
expect() {
    read -ra COMP_WORDS <<< "$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$1
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _lettrix_cli lettrix-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    if [[ $got != "$2 " ]]; then
        echo "'$1': got '$got', expected '$2 '"
        failed=1
    fi
}

expect "lettrix-cli polybius" "polybius5 polybius5-decode polybius6 polybius6-decode"
expect "lettrix-cli --v" "--version"
expect "lettrix-cli clean --" "--help --mode --raw --ss"
expect "lettrix-cli clean --mode " "0 1 2 3 4 5 6 7 8"
expect "lettrix-cli ascii --" "--decimal --help --hex --raw"
expect "lettrix-cli blocks --size " "2 3 4 5"
expect "lettrix-cli picture-names --f" "--family"
expect "lettrix-cli binary --r" "--raw"
expect "lettrix-cli morse-sound --" "--farnsworth --help --output --rate --raw --tone --wpm"
expect "lettrix-cli morse-sound --rate " "44100 48000"
expect "lettrix-cli morse-l" "morse-listen"
expect "lettrix-cli morse-listen --" "--all --help --raw --tone --wpm"
expect "lettrix-cli morse-listen --a" "--all"
expect "lettrix-cli ko" "koch"
expect "lettrix-cli koch --" "--effective-wpm --help --lesson --minutes --output --raw --seed --tone --wpm"
expect "lettrix-cli koch --minutes " "1 2 3 4 5"
expect "lettrix-cli spell --german din" "din5009 din5009-2022"
expect "lettrix-cli ccitt1 --f" "--figures"
expect "lettrix-cli enigma-machine --model " "I M3 M4"
expect "lettrix-cli enigma-machine --reflector C" "C C-dünn C-thin"
expect "lettrix-cli enigma-machine --rotors II,V" "II,V II,VI II,VII II,VIII"
expect "lettrix-cli adfgvx --" "--decode --groups --help --raw --square --transposition"
expect "lettrix-cli vigenere --k" "--key"
exit $failed
