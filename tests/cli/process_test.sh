#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lettrix-cli as a process: failed writes, too little memory, file errors,
# exit codes and the version.
#   process_test.sh LETTRIX_CLI VERSION SANITIZED(0/1)
set -u
cli=$1
version=$2
sanitized=${3:-0}
failed=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# check NAME EXPECTED_CODE ACTUAL_CODE [STDERR_PATTERN]
check() {
    if [[ $3 != "$2" ]]; then
        echo "$1: exit code $3, expected $2"; failed=1
    fi
    if [[ $# -ge 4 ]] && ! grep -q -- "$4" "$tmp/err"; then
        echo "$1: standard error lacks '$4':"; cat "$tmp/err"; failed=1
    fi
}

"$cli" --help > /dev/full 2> "$tmp/err"; check "help to a full disk" 2 $? "No space left on device"
"$cli" binary-decode --help > /dev/full 2> "$tmp/err"; check "command help to a full disk" 2 $? "cannot write"
printf 'Hallo' | "$cli" binary > /dev/full 2> "$tmp/err"; check "result to a full disk" 2 $? "cannot write"
printf 'SOS' | "$cli" morse-sound > /dev/full 2> "$tmp/err"; check "sound to a full disk" 2 $? "cannot write"
printf 'SOS' | "$cli" morse-sound --output /dev/full 2> "$tmp/err"; check "sound file on a full disk" 2 $? "cannot write"
# A full disk (the file size limit, SIGXFSZ ignored): the old WAV file stays,
# the message names it, no temporary file is left.
printf 'E' | "$cli" morse-sound --output "$tmp/old.wav"
cp "$tmp/old.wav" "$tmp/s.wav"
(ulimit -f 16; trap '' XFSZ; printf 'SOS SOS SOS' | "$cli" morse-sound --output "$tmp/s.wav" 2> "$tmp/err")
check "sound file beyond the file size limit" 2 $? "cannot write file '$tmp/s.wav'"
cmp -s "$tmp/old.wav" "$tmp/s.wav" || { echo "sound file on a full disk: old file not kept"; failed=1; }
! ls -A "$tmp" | grep -q '\.tmp$' || { echo "sound file on a full disk: temporary file left"; failed=1; }
# Stopped by a signal while writing 500 MB of sound: the signal's own exit
# status, the old file kept, no temporary file left. (env --default-signal:
# a job in the background of a script would else ignore SIGINT.)
head -c 20000 /dev/zero | tr '\0' 'E' > "$tmp/long.txt"
for sig in TERM INT HUP PIPE; do
    cp "$tmp/old.wav" "$tmp/k.wav"
    env --default-signal "$cli" morse-sound --output "$tmp/k.wav" < "$tmp/long.txt" & pid=$!
    for _ in $(seq 100); do ls -A "$tmp" | grep -q '^\.k\.wav\..*\.tmp$' && break; sleep 0.05; done
    kill -s $sig $pid
    wait $pid 2> /dev/null; rc=$?
    check "sound file stopped by SIG$sig" $((128 + $(kill -l $sig))) $rc
    cmp -s "$tmp/old.wav" "$tmp/k.wav" || { echo "SIG$sig: old file not kept"; failed=1; }
    ! ls -A "$tmp" | grep -q '\.tmp$' || { echo "SIG$sig: temporary file left"; failed=1; }
done
[[ $("$cli" --version | head -1) == "lettrix-cli $version" ]] || { echo "--version: $("$cli" --version)"; failed=1; }
"$cli" clean "$tmp/missing" > /dev/null 2> "$tmp/err"; check "missing file" 2 $? "No such file or directory"
"$cli" ascii "$tmp" > /dev/null 2> "$tmp/err"; check "folder as file" 2 $? "Is a directory"
"$cli" enigma < /dev/null > /dev/null 2> "$tmp/err"; check "empty input" 1 $? "Eingabeseite"
out=$(printf 'Hallo' | "$cli" ascii --decimal | "$cli" decimal-decode)
[[ $out == $'Hallo\n72 97 108 108 111 ' ]] || { echo "ascii --decimal | decimal-decode: '$out'"; failed=1; }

# With 300 MB of address space: a command that holds 400 MB of input says so
# and ends with code 2; the streamed ones and picture-names do not hold it.
if [[ $sanitized != 1 ]]; then  # the sanitizers need far more address space
    # 500 MB of sound from 20 kB of text, made and written piece by piece.
    (ulimit -v 300000; set -o pipefail; head -c 20000 /dev/zero | tr '\0' 'E' | "$cli" morse-sound --wpm 40 2> "$tmp/err" | wc -c > "$tmp/size")
    check "sound beyond the memory limit" 0 $?
    [[ $(cat "$tmp/size") == $((44 + 20000 * 4 * 1323 * 2 + 4 * 1323 * 2)) ]] || { echo "sound size: $(cat "$tmp/size")"; failed=1; }
    (ulimit -v 300000; head -c 400000000 /dev/zero | "$cli" clean --raw > /dev/null 2> "$tmp/err")
    check "clean beyond the memory limit" 2 $? "lettrix-cli clean: not enough memory"
    # morse-sound keeps only what sounds: 400 MB without a sign fit, and so
    # does an endless input that sounds, refused once a WAV file is full.
    (ulimit -v 300000; head -c 400000000 /dev/zero | "$cli" morse-sound > /dev/null 2> "$tmp/err")
    check "silent sound input beyond the memory limit" 1 $? "kein Zeichen, das einen MORSE-Code hat"
    (ulimit -v 300000; yes 'Paris' | "$cli" morse-sound > /dev/null 2> "$tmp/err")
    check "endless sound input" 2 $? "lettrix-cli morse-sound: Der Text klingt l"
    (ulimit -v 300000; head -c 400000000 /dev/zero | "$cli" ccitt1 > /dev/null 2> "$tmp/err")
    check "streamed command beyond the memory limit" 0 $?
    (ulimit -v 300000; head -c 400000000 /dev/zero | "$cli" picture-names --family 1 > /dev/null 2> "$tmp/err")
    check "picture-names beyond the memory limit" 0 $?
fi
exit $failed
