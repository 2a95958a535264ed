#!/usr/bin/env bash
# One game of one stage in the real window under Xvfb against the same game
# on the headless host's virtual clock: every key is typed ahead (a new game
# as a 386, Esc for the result, a name, Esc for the list, quit), the mouse
# buttons stay up so the car drives straight into the verge, and nothing
# waits for the player. The wall time from the first key to the exit should
# match the virtual time. Prints figures; passes or fails nothing.
#
#   scripts/measure-stage.sh [BUILD-DIR] [PROCESSOR-KEY]   (default: build 1)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
class="${2:-1}"
vorky="$build/app/vorky"
[[ -x "$vorky" ]] || { echo "build the program first: make build" >&2; exit 2; }
source "$root/tests/scripts/sdl_xvfb.bash"
start_xvfb

printf 'keys u%s\\ex\\r\\el\n' "$class" >"$WORK/input.txt"
virtual=$(cd "$WORK" && "$vorky" --headless --input input.txt | sed -n 's/^final screen t=\([0-9]*\).*/\1/p')
rm -f "$WORK/Lista.lst"

start_vorky "$vorky" --mute
sleep 1
began=$(date +%s%N)
xdotool type --delay 1 "u$class"
xdotool key Escape
xdotool type --delay 1 x
xdotool key Return Escape
xdotool type --delay 1 l
wait "$VORKY_PID"
ended=$(date +%s%N)
VORKY_PID=""
wall=$(((ended - began) / 1000000))
awk -v w="$wall" -v v="$virtual" 'BEGIN {
    printf "virtual clock   %d ms\nwall time       %d ms\ndifference      %+.2f %%\n", v, w, 100 * (w - v) / v }'
