#!/usr/bin/env bash
# Started with a standard stream closed, the program gives it /dev/null
# before it opens anything, so no file it opens (a recording) takes the
# stream's number and receives the transcript or a message (the transcript
# meant for a closed stdout is lost all the same: exit code 74).
#
#   bash app_closed_streams_test.sh PATH-TO-VORKY
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/headless.bash"

# A short game whose input runs out of keys: a transcript on stdout, one
# line on stderr, exit code 3.
printf 'keys t\\e\n' > game.txt
"$vorky" --headless --input game.txt > want.out 2> want.err && fail "the game did not run out of keys"

# closed: how the stream is closed, as the shell writes it
for closed in '0<&-' '1>&-' '2>&-' '0<&- 1>&- 2>&-'; do
    rm -f rec.txt
    code=0
    eval "\"\$vorky\" --headless --input game.txt --record rec.txt $closed" > /dev/null 2>&1 || code=$?
    # The transcript meant for a closed stdout is lost, and that is said.
    expected=3
    [[ "$closed" != *'1>&-'* ]] || expected=74
    [[ "$code" == "$expected" ]] || fail "$closed: exit code $code, expected $expected"
    ! grep -q -e 'no more keys' -e '^screen t=' -e '^exit ' rec.txt ||
        fail "$closed: the recording holds what was meant for a standard stream: $(head -c 300 rec.txt)"
    "$vorky" --headless --input rec.txt > replay.out 2> /dev/null || true
    cmp -s <(grep -v '^exit' replay.out) <(grep -v '^exit' want.out) || fail "$closed: the recording does not replay the game"
done
echo "closed standard streams: ok"
