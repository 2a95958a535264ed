#!/usr/bin/env bash
# A game played in the window with xdotool while --record writes it: stage
# 1 passed on the left button and ended on both, keys typed during it,
# stage 2 failed on the right button, a name with ä. The recording replays
# headless to the same points per stage, the same final screen and the same
# Lista.lst; in the window with --replay --replay-saves to the same
# Lista.lst, whatever the viewer presses meanwhile; and with --replay alone
# it leaves no list. The delay unit is a tenth of the default to keep the
# test short: a recording replays the same at any unit.
#
#   bash sdl_record_test.sh PATH-TO-VORKY
#
# With VORKY_SAVE_RECORDING=FILE the recording is kept there (the example
# docs/examples/window-game.txt was made so).
set -euo pipefail
vorky="$(realpath "$1")"
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/sdl_xvfb.bash"
source "$here/recording.bash"

start_xvfb
rec="$WORK/game.rec"
start_at_title "$vorky" --record "$rec" --delay-unit 100 --mute
xdotool type --delay 100 u1

# Stage 1: the left button is down before the stage begins, so the car
# circles from its first frame; past 500 frames the right one joins it and
# the double steps take the car into the verge.
wait_row 10 0 0 12 stage1-title >/dev/null   # "Erikoiskoe 1!"
xdotool mousedown 1
wait_graphics 20 stage1 >/dev/null
xdotool type --delay 50 'abc'   # read by the result screen, which wants Esc
sleep 6
xdotool mousedown 3
passed="$(wait_row 30 2 0 +24 result1)"
xdotool mouseup 3
xdotool mouseup 1
columns_match $(row_extent "$passed" 2 | cut -d' ' -f2,3) 0 +31 || fail "stage 1 was not passed"   # "Hyvä! Pääsit jatkoon! Paina ESC."

# Stage 2 with the right button held from the start: a turn into the
# verge, too few points.
xdotool key Escape
wait_row 10 0 0 12 stage2-title >/dev/null
xdotool mousedown 3
# (The stage is over in a third of a second: too soon to catch on a screenshot.)
wait_row 40 3 0 +30 result2 >/dev/null   # "Aikasi ei kuitenkaan riitä jatkoon. Paina ESC."
xdotool mouseup 3
xdotool key Escape
wait_row 10 0 0 50 congratulation >/dev/null
xdotool type --delay 100 'Päivi'
xdotool key Return
wait_row 10 0 0 23 list >/dev/null
xdotool key Escape
quit_from_title 100
[[ -f "$WORK/Lista.lst" ]] || fail "the recorded game wrote no Lista.lst"
mv "$WORK/Lista.lst" "$WORK/window.lst"
[[ -n "${VORKY_SAVE_RECORDING:-}" ]] && cp "$rec" "$VORKY_SAVE_RECORDING"

grep -q '^mouse 1 ' "$rec" && grep -q '^mouse 2 ' "$rec" && grep -q '^mouse 3 ' "$rec" ||
    fail "the recording lacks a button: $(grep '^mouse' "$rec" | cut -d' ' -f2 | sort -u | tr '\n' ' ')"
grep -q '^keys abc\\e$' "$rec" || fail "the keys typed during stage 1 are not in the recording"
grep -q '^keys Päivi\\r$' "$rec" || fail "the name is not in the recording"
expect_headless_replay "$vorky" "$rec" "$WORK/headless" 0 "$WORK/window.lst"

# In the window, with the list written: the viewer's keys and buttons
# change nothing (an L would quit at the title menu, Esc would end a stage's
# result early, a button would steer), Alt+Enter and F12 still work.
VORKY_TITLE='^Vorky — replay$' start_vorky "$vorky" --replay "$rec" --replay-saves --delay-unit 100 --mute
xdotool type --delay 50 'lx'
xdotool key Escape
wait_graphics 20 replay-stage1 >/dev/null
xdotool mousedown 3
sleep 1
xdotool mouseup 3
xdotool key Escape
# Nobody steers: the pointer is free during a stage. F12 still works.
xdotool mousemove 5 5
sleep 0.2
eval "$(xdotool getmouselocation --shell)"
[[ "$X,$Y" == 5,5 ]] || fail "during a replay's stage the window keeps the pointer (at $X, $Y)"
xdotool mousemove $((PIC_X + PIC_W / 2)) $((PIC_Y + PIC_H / 2))
xdotool key F12
wait_exit 120
[[ "$RC" == 0 ]] || fail "the replay ended with $RC, expected 0: $(cat "$WORK/stderr.txt")"
cmp -s "$WORK/window.lst" "$WORK/Lista.lst" || fail "the replay's Lista.lst differs from the recorded game's"
[[ -f "$WORK/vorky-0001.png" ]] || fail "F12 saved no screenshot during the replay"
rm "$WORK/Lista.lst"

# Without --replay-saves no list is written.
VORKY_TITLE='^Vorky — replay$' start_vorky "$vorky" --replay "$rec" --delay-unit 10 --mute
wait_exit 120
[[ "$RC" == 0 ]] || fail "the second replay ended with $RC, expected 0: $(cat "$WORK/stderr.txt")"
[[ ! -e "$WORK/Lista.lst" ]] || fail "a replay without --replay-saves wrote Lista.lst"
echo "PASS: recorded in the window, replayed headless and in the window:$(sed -n 's/^# |Pisteesi: / /p' "$rec" | tr -d '\n') points"
