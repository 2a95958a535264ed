#!/usr/bin/env bash
# A whole game in a real window under Xvfb with the autopilot at the mouse:
# the title bar says so, the player only types (U, processor 1, Esc after
# each stage, a name) and never touches the mouse, and the driver passes all
# five stages: after the fifth comes the name entry, then the list with the
# run's total. Short delay units keep it quick.
#
#   bash sdl_autopilot_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/sdl_xvfb.bash"

start_xvfb
VORKY_TITLE='^Vorky .* autopilot$'
start_vorky "$vorky" --autopilot --mute --delay-unit 50

wait_row 10 0 8 28 title >/dev/null
# Every key of the game is typed ahead, as the keys wait in their queue until
# the game reads them: a new game as a 386, Esc after each of the five
# stages, a name, Esc for the list, quit. A screenshot taken while the game
# runs slows the window down, so only one is taken, when the first stage
# has begun.
xdotool type --delay 50 u1
start="$(wait_graphics 30 stage-1)"
read -r n cx cy <<<"$(car "$start")"
[[ $n -ge 120 && $n -le 220 ]] || fail "stage 1: the car is $n blue pixels, not a disc of radius 7"
for stage in 1 2 3 4 5; do xdotool key Escape; done
xdotool type --delay 50 Autopilotti
xdotool key Return Escape
xdotool type --delay 50 l
wait_exit 180
[[ "$RC" == 0 ]] || fail "exit code $RC after L, expected 0"

# The name went into the list: the name entry came, which only five stages
# passed lead to with these keys, and the total is five stages of about 500.
list_file="$WORK/Lista.lst"
[[ -f "$list_file" ]] || fail "no Lista.lst"
LC_ALL=C grep -q '^    Autopilotti[0-9]*'$'\r''$' "$list_file" || fail "Lista.lst does not hold the name: $(cat -A "$list_file")"
points="$(LC_ALL=C head -c -2 "$list_file" | LC_ALL=C cut -c16-)"
[[ "$points" =~ ^[0-9]+$ && $points -ge 2500 ]] || fail "the list's total is '$points', not five stages of 500 or more"
echo "PASS: the autopilot drove a whole game in the window, $points points"
