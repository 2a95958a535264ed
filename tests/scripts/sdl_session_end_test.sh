#!/usr/bin/env bash
# The desktop session ending under the window ends the program as closing
# the window does: SIGTERM (a logout), SIGHUP (the terminal closed) and the
# X server going away during a stage each write the list and end with exit
# code 0.
#
#   bash sdl_session_end_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/sdl_xvfb.bash"

start_xvfb
for signal in TERM HUP; do
    printf '          Liisa400\r\n' >"$WORK/Lista.lst"
    start_vorky "$vorky" --scale 1 --mute
    wait_row 10 0 8 28 "title-$signal" >/dev/null
    rm -f "$WORK/Lista.lst"   # the save writes it anew from the list read at start
    kill "-$signal" "$VORKY_PID"
    wait_exit 10
    [[ "$RC" == 0 ]] || fail "exit code $RC after SIG$signal, expected 0"
    [[ "$(cat "$WORK/Lista.lst" 2>/dev/null)" == "          Liisa400"$'\r' ]] || fail "SIG$signal did not write the list"
done

# The X server dies while the car drives.
rm -f "$WORK/Lista.lst"
start_vorky "$vorky" --scale 1 --mute
wait_row 10 0 8 28 title-lost >/dev/null
xdotool type --delay 50 u1
wait_graphics 20 stage >/dev/null
kill "$WM_PID" "$XVFB_PID"
WM_PID="" XVFB_PID=""
wait_exit 20
[[ "$RC" == 0 ]] || fail "exit code $RC after losing the X server, expected 0"
[[ -f "$WORK/Lista.lst" ]] || fail "losing the X server did not write the list"
[[ "$(grep -c . "$WORK/stderr.txt")" -le 1 ]] || fail "more than one line on stderr"
echo "PASS: SIGTERM, SIGHUP and a lost X server end the program as closing the window"
