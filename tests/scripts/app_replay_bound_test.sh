#!/usr/bin/env bash
# A run that did not come from this program's own play (a kept run, a
# link, a ghost's recording) is replayed only so far: one that would drive
# for ever, or type keys for ever, stops at the bound with one line, and
# --verify says the run is too long to check.
#
#   bash app_replay_bound_test.sh PATH-TO-VORKY
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/headless.bash"

# Entry 1's kept run holds the left button down for ever: the car circles.
printf '           Aaaa25\r\n' > Lista.lst
mkdir Lista.runs
run=Lista.runs/run_25_41616161_0123456789abcdef.txt
printf 'format 2\nlist 0\nkeys u1\nmouse 1 0 0 x4294967295\nresult 25 Aaaa\nend\n' > "$run"

# limit: the command must end well within this many seconds.
bounded() {
    local code=0
    timeout 30 "$vorky" "$@" > out.txt 2> err.txt || code=$?
    [[ "$code" != 124 ]] || fail "$*: still running after 30 s"
    echo "$code"
}

code="$(bounded --verify)"
[[ "$code" == 1 ]] || fail "--verify: exit code $code, expected 1"
grep -q '^1  *Aaaa  25  too long to check' out.txt || fail "--verify said: $(cat out.txt) $(cat err.txt)"

code="$(bounded --watch 1 --headless)"
[[ "$code" == 4 ]] || fail "--watch 1 --headless: exit code $code, expected 4 ($(cat err.txt))"
grep -q 'too long' err.txt || fail "--watch 1 --headless said: $(cat err.txt)"

# The same run as a link, at full speed.
link="$("$vorky" --share-link "$run")"
code="$(bounded --timedemo "$link")"
[[ "$code" == 4 ]] || fail "--timedemo LINK: exit code $code, expected 4 ($(cat err.txt))"

# A ghost's recording of nothing but keys (the list shown and left, for
# ever) is played only so far, and says so.
python3 -c "print('keys ' + 't\\\\e' * 3000000)" > keys.txt
printf 'keys l\n' > quit.txt
code="$(bounded --headless --input quit.txt --ghost keys.txt)"
[[ "$code" == 2 ]] || fail "--ghost KEYS: exit code $code ($(cat err.txt))"
said="vorky: 'keys.txt' is too long to race: the run goes on past 100000 keys before it drives a stage"
[[ "$(cat err.txt)" == "$said" ]] ||
    fail "--ghost KEYS said: $(cat err.txt)"
echo "replays of runs from outside are bounded: ok"
