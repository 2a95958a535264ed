#!/usr/bin/env bash
# Practice in the window: --practice 1 --processor 1 drives stage 1 alone
# (its title, countdown and drive as in a game), its result with the splits
# in the picture's bottom-left corner and nowhere else, gone with the
# screen; the question after it; once more, worse; then L. The list and its
# kept runs are as they were, byte for byte, and the best drive is kept: it
# replays headless to the first drive's points, and shows in the window as
# --practice 1 --replay plays it.
#
#   bash sdl_practice_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/sdl_xvfb.bash"
game="$(realpath "$here/../../docs/examples/five-stages.txt")"

# Light-grey pixels in the corner where the splits stand: two rows of text
# above the picture's bottom edge.
splits_pixels() { count_colour "$1" AAAAAA 400x48+0+424; }

start_xvfb
(cd "$WORK" && "$vorky" --headless --input "$game" >/dev/null) ||
    fail "the headless game failed"
before="$(cd "$WORK" && cat Lista.lst Lista.runs/* | md5sum)"

VORKY_TITLE='^Vorky — practice' start_vorky "$vorky" --practice 1 --processor 1 --delay-unit 100 --mute
wait_row 10 0 0 12 stage-title >/dev/null   # "Erikoiskoe 1!"
# Circling on the left button, then east into the verge.
xdotool mousedown 1
wait_graphics 20 stage >/dev/null
sleep 6
xdotool mouseup 1
result="$(wait_row 30 0 0 +12 result)"   # "Pisteesi: N"
# "Hyvä! Pääsit jatkoon! Paina ESC.", the cursor after it when it blinks on.
columns_match $(row_extent "$result" 2 | cut -d' ' -f2,3) 0 +31 || fail "stage 1 was not passed"
[[ $(splits_pixels "$result") -gt 100 ]] || fail "no splits in the result's corner"
xdotool key Escape
question="$(wait_row 10 2 0 19 question)"   # "Ajetaanko uudestaan?"
[[ $(splits_pixels "$question") -eq 0 ]] || fail "the splits stayed over the question"
# The drive left is kept as the stage's best.
points="$(cd "$WORK" && "$vorky" --practice 1 --headless --input Lista.practice/stage-1.txt | sed -n 's/^|Pisteesi: //p')"
[[ -n "$points" && $points -ge 500 ]] || fail "the best kept replays to '$points' points"
kept="$(md5sum <"$WORK/Lista.practice/stage-1.txt")"
# Once more, straight on: fewer points, the best stays.
xdotool type u
wait_graphics 30 again >/dev/null
wait_row 30 2 0 +24 again-result >/dev/null   # "Hyvä! Melkein pohja-aika!"
xdotool key Escape
wait_row 10 2 0 19 question-again >/dev/null
xdotool type l
wait_exit 10
[[ "$RC" == 0 ]] || fail "practice ended with $RC: $(cat "$WORK/stderr.txt")"
[[ ! -s "$WORK/stderr.txt" ]] || fail "practice said: $(cat "$WORK/stderr.txt")"
[[ "$(cd "$WORK" && cat Lista.lst Lista.runs/* | md5sum)" == "$before" ]] || fail "practice changed the list or its runs"
[[ "$(md5sum <"$WORK/Lista.practice/stage-1.txt")" == "$kept" ]] || fail "a worse drive took the best's place"

# The best, watched in the window: the stage and its result, then the end.
VORKY_TITLE='^Vorky — replay$' start_vorky "$vorky" --practice 1 --replay "$WORK/Lista.practice/stage-1.txt" \
    --delay-unit 100 --mute
wait_graphics 30 watched-stage >/dev/null
wait_row 60 0 0 $((9 + ${#points})) watched-result >/dev/null   # "Pisteesi: N"
wait_exit 30
[[ "$RC" == 0 ]] || fail "the best's replay ended with $RC: $(cat "$WORK/stderr.txt")"
echo "PASS: practised stage 1 ($points points kept), the list and its runs untouched"
