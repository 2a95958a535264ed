#!/usr/bin/env bash
# Ctrl+C in a terminal is Ctrl-Break, which during a stage waits for the
# stage's end; a stage that goes on for hours is ended by a second Ctrl+C at
# once, as a closed window ends it: the list saved, exit code 0, one line.
#
#   bash headless_second_interrupt_test.sh PATH-TO-VORKY
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/headless.bash"

# Turning left for ever, the car circles on the track: a stage of 2^32 - 1
# frames, some hours long.
printf 'keys u3\nmouse 1 0 0 x4294967295\nkeys \\e\nkeys l\n' > input.txt
# No list yet: the save at the end makes one.
rm -f Lista.lst
# The first picture of the track is written at the stage's first pause.
"$vorky" --headless --input input.txt --png shot > out.txt 2> err.txt &
pid=$!
# Bounded, so that a run that does not end fails the test rather than hangs it.
for _ in $(seq 600); do [[ -e shot-0001.png ]] && break; sleep 0.1; done
[[ -e shot-0001.png ]] || { kill -KILL "$pid"; fail "the stage did not begin"; }
# pending PID: whether a SIGINT waits to be taken by the process.
pending() {
    local mask
    mask="$(awk '/^(ShdPnd|SigPnd):/ { printf "%s ", $2 }' "/proc/$1/status" 2>/dev/null)" || return 1
    for m in $mask; do (( (16#$m & 2) != 0 )) && return 0; done
    return 1
}
kill -INT "$pid"
# Two signals sent before the first is taken would count as one.
for _ in $(seq 600); do pending "$pid" || break; sleep 0.05; done
kill -INT "$pid"
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    fail "a second SIGINT did not end the stage"
fi
code=0
wait "$pid" || code=$?
[[ "$code" == 0 ]] || fail "exit code $code, expected 0 ($(cat err.txt))"
[[ "$(tail -n 1 out.txt)" == "exit 0" ]] || fail "the transcript ends '$(tail -n 1 out.txt)'"
[[ "$(cat err.txt)" == "vorky: a second Ctrl+C: the program ends now, as a closed window ends it" ]] ||
    fail "stderr: $(cat err.txt)"
[[ -f Lista.lst ]] || fail "the list was not saved"
echo "second interrupt: ok"
