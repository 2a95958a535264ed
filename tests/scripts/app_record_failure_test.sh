#!/usr/bin/env bash
# A recording that cannot be written never ends the game or touches the
# list: into a pipe whose reader goes away, onto a full disk (a small
# tmpfs, or a file size limit where no tmpfs can be mounted), the game plays
# on, saves its list and ends with its own exit code; one line at the end
# says the recording stopped. What was written is whole lines and plays;
# a file whose last line was cut plays up to the line before, saying so.
#
#   bash app_record_failure_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
work="$(mktemp -d)"
cleanup() {
    if [[ -n "${mounted:-}" ]]; then umount "$work/full" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# A game with a long recording (every list screen is a few lines of it),
# then one that qualifies, then the quit key.
{
    for _ in $(seq 3000); do echo 'keys t\e'; done
    printf 'keys u1\nkeys \\e\nkeys Matti\\r\nkeys \\e\nkeys l\n'
} > game.txt

# check WHAT RECORDING: the game ended as usual and said so in one line
check() {
    local what="$1" rec="$2"
    [[ "$code" == 0 ]] || fail "$what: exit code $code, expected 0 ($(head -c 300 err.txt))"
    grep -q '^ *Matti[0-9]*'$'\r''$' Lista.lst || fail "$what: the list was not saved"
    [[ "$(wc -l < err.txt)" == 1 ]] && grep -q "^vorky: the recording .* could not be written in full: " err.txt ||
        fail "$what: stderr: $(head -c 300 err.txt)"
    if [[ -n "$rec" ]]; then
        [[ -s "$rec" && "$(tail -c 1 "$rec" | od -An -c | tr -d ' ')" == '\n' ]] || fail "$what: the recording ends in half a line"
        local replay=0
        "$vorky" --headless --input "$rec" --dir replay > /dev/null 2> replay.err || replay=$?
        [[ "$replay" == 3 ]] || fail "$what: the recording does not replay: $replay $(cat replay.err)"
    fi
}

# A pipe whose reader takes a little and goes.
rm -f Lista.lst pipe && mkfifo pipe && mkdir -p replay
head -c 2000 pipe > /dev/null &
code=0
"$vorky" --headless --input game.txt --record pipe > /dev/null 2> err.txt || code=$?
check "a pipe closed by its reader" ""
grep -q "Broken pipe" err.txt || fail "the pipe's line does not say why: $(cat err.txt)"

# A full disk.
mkdir full
if mount -t tmpfs -o size=16k tmpfs full 2>/dev/null; then
    mounted=1
    rm -f Lista.lst
    code=0
    "$vorky" --headless --input game.txt --record full/rec.txt > /dev/null 2> err.txt || code=$?
    check "a full tmpfs" full/rec.txt
    umount full
    mounted=
fi
# A file size limit gives the same short write on any machine.
rm -f Lista.lst
code=0
( trap '' XFSZ; ulimit -f 16; exec "$vorky" --headless --input game.txt --record full/rec.txt ) > /dev/null 2> err.txt ||
    code=$?
check "a file size limit" full/rec.txt

# A file cut in the middle of its last line plays up to the line before.
printf 'keys t\\e\nkeys l\nmou' > cut.txt
for mode in "--headless --input" "--timedemo"; do
    code=0
    # shellcheck disable=SC2086
    "$vorky" $mode cut.txt --dir replay > /dev/null 2> err.txt || code=$?
    [[ "$code" == 0 ]] || fail "$mode: a cut file: exit code $code ($(cat err.txt))"
    grep -qx "vorky: cut.txt:3: the last line is cut short; the file plays up to the line before" err.txt ||
        fail "$mode: a cut file: $(cat err.txt)"
done
echo "recording failures: ok"
