#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Morse by ear on a real receiver, measured as a user meets it: runs
# lettrix-cli morse-listen as a process on each clip that
# `morse_conditions --write DIR` wrote (DIR/<condition>-<i>.wav, the text to
# read in .txt, options such as --tone in .args, where whichever station is
# read counts the other stations' texts in .alt) and prints per condition
# the mean characters right (1 - edit distance / length, at least 0; words
# compared with one space between them; a clip with exit 1 counts as
# nothing read), the worst clip, and how many clips ended with exit 1 (for
# clips without Morse that is what is wanted), plus the speed of the whole
# process.
#
#   tools/morse_accuracy.sh DIR [LETTRIX_CLI]
#
# For example, held-out clips on a release build:
#   build/release/morse_conditions --seed-base 100000 --write /tmp/radio-clips
#   bash tools/morse_accuracy.sh /tmp/radio-clips build/release/lettrix-cli
set -euo pipefail
dir=${1:?usage: tools/morse_accuracy.sh DIR [LETTRIX_CLI]}
cli=$(realpath "${2:-build/release/lettrix-cli}")
[ -x "$cli" ] || { echo "morse_accuracy: no lettrix-cli at $cli" >&2; exit 2; }
shopt -s nullglob
clips=("$dir"/*.wav)
[ ${#clips[@]} -gt 0 ] || { echo "morse_accuracy: no clips in $dir (morse_conditions --write $dir)" >&2; exit 2; }

results=$(mktemp)
out=$(mktemp)
trap 'rm -f "$results" "$out"' EXIT
for wav in "${clips[@]}"; do
    base=${wav%.wav}
    args=()
    [ -f "$base.args" ] && read -r -a args < "$base.args"
    start=$(date +%s.%N)
    set +e
    "$cli" morse-listen "${args[@]}" "$wav" > "$out" 2> /dev/null
    code=$?
    set -e
    end=$(date +%s.%N)
    # name, exit code, wall seconds, then the text read and the texts that
    # count (tab-separated) on lines of their own
    printf '%s\t%s\t%s\n' "$(basename "$base")" "$code" "$(awk "BEGIN { print $end - $start }")" >> "$results"
    tr '\r\n' '  ' < "$out" >> "$results"
    echo >> "$results"
    tr '\r\n' '  ' < "$base.txt" >> "$results"
    [ -f "$base.alt" ] && tr '\n' '\t' < "$base.alt" | sed 's/^/\t/; s/\t$//' >> "$results"
    echo >> "$results"
done

python3 - "$results" "$dir" << 'EOF'
import re, sys, wave, os

def words(t):
    return " ".join(t.split())

def distance(a, b):
    row = list(range(len(b) + 1))
    for i in range(1, len(a) + 1):
        diagonal, row[0] = row[0], i
        for j in range(1, len(b) + 1):
            above = row[j]
            row[j] = min(row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1]))
            diagonal = above
    return row[len(b)]

lines = open(sys.argv[1], encoding="utf-8", errors="replace").read().split("\n")
conditions = {}
order = []
for k in range(0, len(lines) - 2, 3):
    name, code, seconds = lines[k].split("\t")
    got = words(lines[k + 1])
    expected = [words(t) for t in lines[k + 2].split("\t")]
    condition = re.sub(r"-\d+$", "", name)
    with wave.open(os.path.join(sys.argv[2], name + ".wav")) as w:
        sound = w.getnframes() / w.getframerate()
    if condition not in conditions:
        conditions[condition] = []
        order.append(condition)
    code = int(code)
    right = None
    if expected[0]:
        read = got if code == 0 else ""
        right = max(max(0.0, 1 - distance(e, read) / len(e)) for e in expected if e)
    conditions[condition].append((name, code, float(seconds), sound, right))

print("| condition | clips | characters right (mean) | worst clip | exit 1 | x real time (process) |")
print("|---|---|---|---|---|---|")
listed = os.path.join(sys.argv[2], "conditions")
if os.path.exists(listed):
    names = open(listed).read().split()
    order = [c for c in names if c in conditions] + [c for c in order if c not in names]
for condition in order:
    rows = conditions[condition]
    n = len(rows)
    silent = sum(1 for r in rows if r[1] == 1)
    others = sorted({r[1] for r in rows if r[1] not in (0, 1)})
    speed = sum(r[3] for r in rows) / max(1e-9, sum(r[2] for r in rows))
    note = " (exit %s too)" % ", ".join(map(str, others)) if others else ""
    if rows[0][4] is not None:
        mean = sum(r[4] for r in rows) / n
        worst = min(rows, key=lambda r: r[4])
        print("| %s | %d | %.1f %% | %.1f %% (%s) | %d of %d%s | %.0f |"
              % (condition, n, 100 * mean, 100 * worst[4], worst[0], silent, n, note, speed))
    else:
        print("| %s | %d | (no Morse) | | %d of %d (%.0f %%)%s | %.0f |"
              % (condition, n, silent, n, 100.0 * silent / n, note, speed))
EOF
