#!/usr/bin/env bash
# A replay's controls in the window, every one of them pressed with xdotool
# while --record writes what the game consumed: faster, a jump to the next
# stage, a pause that holds the car still, three single frames, going on,
# two stages on at once, back to the start of the stage, slower, back to the
# beginning, and as fast as it draws. Each says so in the title bar. The
# recording written is the recording of the same game played headless with
# nobody at the controls (its streams and its notes of each stage's screen),
# and the replay leaves the same Lista.lst.
#
#   bash sdl_replay_controls_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/sdl_xvfb.bash"
source "$here/recording.bash"
game="$(realpath "$here/../../docs/examples/five-stages.txt")"

start_xvfb
mkdir -p "$WORK/plain"
(cd "$WORK/plain" && "$vorky" --headless --input "$game" --record plain.rec --delay-unit 100 >/dev/null) ||
    fail "the headless game failed"

export VORKY_TITLE='^Vorky — replay'
start_vorky "$vorky" --replay "$game" --record "$WORK/watched.rec" --replay-saves --delay-unit 100 --mute
wait_row 10 0 8 28 title >/dev/null
xdotool key Up
wait_title 5 '*speed 2x*'
xdotool key Page_Down
wait_title 5 '*stage 1*'
wait_graphics 20 stage1 >/dev/null
xdotool key space
wait_title 5 '*paused*'
# The frame under way when the key came may still be drawn after the title
# says so: paused, the car stands still from then on, in pictures half a
# second apart.
deadline=$((SECONDS + 5 * WAIT_FACTOR))
read -r n1 x1 y1 <<<"$(car "$(shot paused)")"
while :; do
    sleep 0.5
    read -r n2 x2 y2 <<<"$(car "$(shot still-paused)")"
    [[ $n1 -gt 100 && "$x1,$y1" == "$x2,$y2" ]] && break
    [[ $SECONDS -lt $deadline ]] || fail "paused, the car moved from $x1,$y1 to $x2,$y2"
    read -r n1 x1 y1 <<<"$n2 $x2 $y2"
done
# Each Right shows the next frame, and its number.
frame=""
for i in 1 2 3; do
    xdotool key Right
    deadline=$((SECONDS + 5 * WAIT_FACTOR))
    while [[ $SECONDS -lt $deadline ]]; do
        now="$(window_title | sed -n 's/.*frame \([0-9]*\).*/\1/p')"
        [[ -n "$now" && "$now" != "$frame" ]] && break
        sleep 0.1
    done
    [[ -n "$now" && "$now" != "$frame" ]] || fail "Right showed no next frame (the title bar says '$(window_title)')"
    [[ -z "$frame" || $now -eq $((frame + 1)) ]] || fail "Right went from frame $frame to frame $now"
    frame="$now"
done
read -r n3 x3 y3 <<<"$(car "$(shot frames)")"
[[ "$x3,$y3" != "$x1,$y1" ]] || fail "three frames on, the car is still at $x1,$y1"
xdotool key space
wait_title 5 'Vorky — replay'
xdotool key Page_Down Page_Down
wait_title 5 '*stage 3*'
wait_row 10 0 0 12 stage3-title >/dev/null   # "Erikoiskoe 3!"
xdotool key Page_Up
wait_title 5 '*stage 3*'
xdotool key Down
wait_title 5 '*speed 1x*'
xdotool key Home
wait_title 5 '*from the beginning*'
wait_row 10 0 8 28 title-again >/dev/null
xdotool key Up Up Up Up Up Up
wait_title 5 '*as fast as it draws*'
wait_exit 60
[[ "$RC" == 0 ]] || fail "the replay ended with $RC, expected 0: $(cat "$WORK/stderr.txt")"
[[ ! -s "$WORK/stderr.txt" ]] || fail "the replay said: $(cat "$WORK/stderr.txt")"

# What the game consumed, and the screens it showed, are the untouched game's.
diff <(grep -v ' UTC\.$' "$WORK/plain/plain.rec") <(grep -v ' UTC\.$' "$WORK/watched.rec") >"$WORK/diff.txt" ||
    fail "the watched replay recorded another game:"$'\n'"$(head -20 "$WORK/diff.txt")"
expect_headless_replay "$vorky" "$WORK/watched.rec" "$WORK/headless" 0 "$WORK/plain/Lista.lst"
cmp -s "$WORK/plain/Lista.lst" "$WORK/Lista.lst" || fail "the watched replay left another Lista.lst"
echo "PASS: every control of the replay changed its pace and nothing of its game"
