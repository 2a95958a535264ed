#!/usr/bin/env bash
# The window destroyed by another client (xdotool windowclose, an X
# client's XDestroyWindow) is a closed window: the list is written and the
# program ends with exit code 0, with nothing on stderr; on the title screen
# and during a stage.
#
#   bash sdl_window_destroyed_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/sdl_xvfb.bash"

start_xvfb
for when in title stage; do
    printf '          Liisa400\r\n' >"$WORK/Lista.lst"
    start_vorky "$vorky" --scale 1 --mute --delay-unit 100
    wait_row 10 0 8 28 "title-$when" >/dev/null
    if [[ "$when" == stage ]]; then
        xdotool type --delay 50 u1
        wait_graphics 20 stage >/dev/null
    fi
    rm -f "$WORK/Lista.lst"   # the save writes it anew from the list read at start
    xdotool windowclose "$WID"
    wait_exit 10
    [[ "$RC" == 0 ]] || fail "exit code $RC after the window was destroyed on the $when screen, expected 0"
    [[ "$(cat "$WORK/Lista.lst" 2>/dev/null)" == "          Liisa400"$'\r' ]] ||
        fail "the window destroyed on the $when screen: the list was not written"
    [[ ! -s "$WORK/stderr.txt" ]] || fail "the window destroyed on the $when screen: stderr: $(cat "$WORK/stderr.txt")"
done
echo "PASS: a window destroyed from outside ends the program as closing it does"
