#!/usr/bin/env bash
# An entry's kept run watched in the window: a game played headless leaves
# its run beside the list; `--watch 1` plays it in the window under the
# replay's title, through the stage to the list screen with its name, and
# ends by itself with exit code 0, the list and its runs as they were. A
# recording cut short ends in one line and exit code 4.
#
#   bash sdl_watch_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/sdl_xvfb.bash"

start_xvfb
printf 'keys u1\nmouse 1 0 0 x40\nkeys \\e\nkeys Liisa\\r\\el\n' >"$WORK/game.txt"
(cd "$WORK" && "$vorky" --headless --input game.txt >/dev/null) || fail "the headless game failed"
[[ -n "$(ls "$WORK/Lista.runs")" ]] || fail "no run kept beside the list"
before="$(cd "$WORK" && cat Lista.lst Lista.runs/* | md5sum)"

VORKY_TITLE='^Vorky — replay$' start_vorky "$vorky" --watch 1 --delay-unit 100 --mute
wait_graphics 20 watch-stage >/dev/null
wait_row 20 2 0 21 watch-list >/dev/null   # "1            Liisa  48"
wait_exit 20
[[ "$RC" == 0 ]] || fail "--watch ended with $RC, expected 0: $(cat "$WORK/stderr.txt")"
[[ ! -s "$WORK/stderr.txt" ]] || fail "--watch said: $(cat "$WORK/stderr.txt")"
[[ "$(cd "$WORK" && cat Lista.lst Lista.runs/* | md5sum)" == "$before" ]] || fail "--watch changed the list or its runs"

# The same run cut before its name.
grep -v -e '^keys Liisa' -e '^result' -e '^end' "$WORK"/Lista.runs/run_*.txt >"$WORK/cut.txt"
VORKY_TITLE='^Vorky — replay$' start_vorky "$vorky" --replay "$WORK/cut.txt" --delay-unit 100 --mute
wait_exit 30
[[ "$RC" == 4 ]] || fail "the cut recording ended with $RC, expected 4"
[[ "$(cat "$WORK/stderr.txt")" == "vorky: the recording ends here, before the game does (it was cut short)" ]] ||
    fail "the cut recording said: $(cat "$WORK/stderr.txt")"
echo "PASS: --watch 1 played the kept run and ended with 0; a cut recording ended with 4"
