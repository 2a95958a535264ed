#!/usr/bin/env bash
# Signals that reach a headless run from outside end it the ways a player
# can: SIGINT as Ctrl-Break (^C on the screen, exit code 255, the list not
# written), SIGTERM and SIGHUP as a closed window (the list written, exit
# code 0).
#
#   bash headless_signals_test.sh PATH-TO-VORKY
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/headless.bash"

# Far more transcript than a pipe holds: the run waits on its reader, and
# the signal comes while it waits.
{ for _ in $(seq 2000); do echo 'keys t\e'; done; echo 'keys l'; } > input.txt

# run SIGNAL: the exit code, the transcript's last lines in tail.txt
run() {
    rm -f Lista.lst pipe
    mkfifo pipe
    "$vorky" --headless --input input.txt > pipe 2> err.txt &
    local pid=$!
    exec 3< pipe
    local first
    read -r -u 3 first   # the run has started and its host is up
    kill "-$1" "$pid"
    tail -n 30 <&3 > tail.txt
    exec 3<&-
    local code=0
    wait "$pid" || code=$?
    echo "$code"
}

code="$(run INT)"
[[ "$code" == 255 ]] || fail "SIGINT: exit code $code, expected 255 ($(cat err.txt))"
grep -qx '|^C' tail.txt || fail "SIGINT: no ^C on the final screen"
[[ "$(tail -n 1 tail.txt)" == "exit 255" ]] || fail "SIGINT: transcript ends '$(tail -n 1 tail.txt)'"
[[ ! -e Lista.lst ]] || fail "SIGINT wrote the list"

for signal in TERM HUP; do
    code="$(run "$signal")"
    [[ "$code" == 0 ]] || fail "SIG$signal: exit code $code, expected 0 ($(cat err.txt))"
    [[ "$(tail -n 1 tail.txt)" == "exit 0" ]] || fail "SIG$signal: transcript ends '$(tail -n 1 tail.txt)'"
    [[ -f Lista.lst ]] || fail "SIG$signal did not write the list"
    [[ ! -s err.txt ]] || fail "SIG$signal: stderr: $(cat err.txt)"
done
echo "headless signals: ok"
