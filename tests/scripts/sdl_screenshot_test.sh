#!/usr/bin/env bash
# F12 in the window with --dir: the screenshot goes to that folder and its
# name shows in the title bar for two seconds; where it cannot be written,
# one line on stderr says why and the title bar says so, and the game goes on.
#
#   bash sdl_screenshot_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/sdl_xvfb.bash"

# Waits up to SECONDS for the window's title to be TEXT.
start_xvfb
data="$WORK/data/vorky"
start_at_title "$vorky" --scale 1 --mute --dir "$data"
[[ -d "$data" ]] || fail "--dir did not make the folder $data"

xdotool key F12
wait_title 5 "Vorky — vorky-0001.png saved"
[[ -f "$data/vorky-0001.png" ]] || fail "F12 saved no $data/vorky-0001.png"
[[ ! -e "$WORK/vorky-0001.png" ]] || fail "the screenshot went to the current folder, not to --dir"
[[ "$(identify -format '%wx%h' "$data/vorky-0001.png")" == 640x480 ]] || fail "the screenshot is not 640x480"
shown=$SECONDS
wait_title 5 "Vorky"
[[ $((SECONDS - shown)) -le 4 ]] || fail "the note stayed in the title bar too long"

# The folder goes away under the running game.
rm -rf "$data"
xdotool key F12
wait_title 5 "Vorky — screenshot not saved"
sleep 0.2
grep -qxF "vorky: could not save a screenshot in '$data': No such file or directory" "$WORK/stderr.txt" ||
    fail "no line on stderr says why the screenshot failed"
[[ $(wc -l <"$WORK/stderr.txt") -eq 1 ]] || fail "more than one line on stderr"

# The game goes on: T shows the list, Esc and L end it with exit code 0.
xdotool type --delay 50 t
wait_row 10 0 0 23 list >/dev/null
xdotool key Escape
quit_from_title
[[ ! -e "$WORK/Lista.lst" ]] || fail "the list went to the current folder, not to --dir"
echo "PASS: screenshots in --dir, their names and failures in the title bar and on stderr"
