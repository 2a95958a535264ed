#!/usr/bin/env bash
# A whole game in a real window under Xvfb with the autopilot at the mouse:
# the title bar says so, the player only types (U, processor 1, Esc after
# each stage, a name) and never touches the mouse, and the driver passes all
# five stages: after the fifth comes the name entry, then the list with the
# run's total. Then a second game, where a mouse button held in the first
# stage takes the car over. Short delay units keep it quick.
#
#   bash sdl_autopilot_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/sdl_xvfb.bash"

start_xvfb
VORKY_TITLE='^Vorky — autopilot$'
start_at_title "$vorky" --autopilot --mute --delay-unit 50
# Every key of the game is typed ahead, as the keys wait in their queue until
# the game reads them: a new game as a 386, Esc after each of the five
# stages, a name, Esc for the list. Screenshots taken while the game runs
# slow the window down, so one is taken when the first stage has begun and
# then only every other second.
xdotool type --delay 50 u1
start="$(wait_graphics 30 stage-1)"
read -r n cx cy <<<"$(car "$start")"
[[ $n -ge 120 && $n -le 220 ]] || fail "stage 1: the car is $n blue pixels, not a disc of radius 7"
for stage in 1 2 3 4 5; do xdotool key Escape; done
xdotool type --delay 50 Autopilotti
xdotool key Return Escape
# Back at the title menu; looked for seldom, so as not to slow the game.
deadline=$((SECONDS + 180))
while :; do
    sleep 2
    kill -0 "$VORKY_PID" 2>/dev/null || fail "the program ended during the first game"
    menu="$(shot menu)"
    read -r lit a b other <<<"$(row_extent "$menu" 0)"
    [[ $lit -gt 0 && $a -eq 8 && $b -eq 28 ]] && break
    [[ $SECONDS -lt $deadline ]] || fail "the first game did not come back to the title menu"
    rm -f "$menu"
done

# A second game: a button held in the first stage hands the car to the
# player, who lets go at once; the car runs into the verge, too soon.
xdotool type --delay 50 u1
wait_graphics 30 second-stage >/dev/null
xdotool mousedown 3
sleep 0.5
xdotool mouseup 3
wait_row 40 3 0 +45 too-few >/dev/null   # "Aikasi ei kuitenkaan riitä jatkoon. Paina ESC."
xdotool key Escape
wait_row 10 0 0 50 congratulation >/dev/null   # the list has room for any total
xdotool type --delay 50 Toinen
xdotool key Return Escape
quit_from_title

# The first game's name went into the list: the name entry came, which with
# these keys only five stages passed lead to, and its total is five stages
# of about 500. The second game's total is that of one short stage.
list_file="$WORK/Lista.lst"
[[ -f "$list_file" ]] || fail "no Lista.lst"
first="$(LC_ALL=C sed -n '1s/^    Autopilotti\([0-9]*\)\r$/\1/p' "$list_file")"
second="$(LC_ALL=C sed -n '2s/^         Toinen\([0-9]*\)\r$/\1/p' "$list_file")"
[[ -n "$first" && -n "$second" ]] || fail "Lista.lst does not hold the two games: $(cat -A "$list_file")"
[[ $first -ge 2500 ]] || fail "the autopilot's total is $first, not five stages of 500 or more"
[[ $second -lt 500 ]] || fail "the game the player took over has $second points"
echo "PASS: the autopilot drove a whole game in the window ($first points); a button took it over ($second)"
