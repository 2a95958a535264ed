#!/usr/bin/env bash
# Two programs that end at the same moment in one folder both keep their
# player's entry, and its kept run: the later save places its entry into the
# list the earlier one wrote. Each trial starts both at once on a list of
# one old entry.
#
#   bash headless_concurrent_save_test.sh PATH-TO-VORKY [TRIALS]
set -euo pipefail
trials="${2:-40}"
source "$(dirname "${BASH_SOURCE[0]}")/headless.bash"

for name in Aaaa Bbbb; do
    # A stage long enough (some 0.1 s) that both are in it at once.
    printf 'keys u2\nmouse 1 0 0 x100000\nkeys \\e\nkeys \\e\nkeys %s\\r\nkeys \\e\nkeys l\n' "$name" > "$name.txt"
done

kept=0
for trial in $(seq "$trials"); do
    printf '         Vanha33\r\n' > Lista.lst
    rm -rf Lista.runs
    "$vorky" --headless --input Aaaa.txt > /dev/null 2> a.err & a=$!
    "$vorky" --headless --input Bbbb.txt > /dev/null 2> b.err & b=$!
    wait "$a" || fail "trial $trial: Aaaa's run ended with $? ($(cat a.err))"
    wait "$b" || fail "trial $trial: Bbbb's run ended with $? ($(cat b.err))"
    [[ ! -s a.err && ! -s b.err ]] || fail "trial $trial: stderr: $(cat a.err b.err)"
    for name in Aaaa Bbbb Vanha; do
        grep -q "^ *$name[0-9]*"$'\r'"\$" Lista.lst || fail "trial $trial: $name's entry was lost: $(cat -A Lista.lst)"
        kept=$((kept + 1))
    done
    [[ "$(wc -l < Lista.lst)" == 3 ]] || fail "trial $trial: $(cat -A Lista.lst)"
    # The runs, named by their entries' names in hex: Aaaa and Bbbb.
    for hex in 41616161 42626262; do
        [[ "$(find Lista.runs -name "run_*_${hex}_*.txt" | wc -l)" == 1 ]] ||
            fail "trial $trial: the run of $hex is not kept: $(ls Lista.runs 2>&1)"
    done
done
echo "concurrent saves: $trials trials, $((trials * 3)) entries expected, $kept kept"
