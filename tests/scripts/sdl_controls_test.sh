#!/usr/bin/env bash
# The window's controls in a real window under Xvfb (1920x1080) with a
# window manager, driven with xdotool: a scale too large for the desktop is
# brought down with one line and the window lies wholly on the screen, the
# window is never smaller than 640x480, the text screen is a VGA's, Pause
# and a lost focus pause the game, a button pressed after coming back to the
# window steers, Ctrl+F10 lets go of the pointer and a click takes it, the
# speed keys show the delay unit, and --palette changes the colours shown.
#
#   bash sdl_controls_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/sdl_xvfb.bash"

XVFB_SCREEN=1920x1080x24 start_xvfb
# The title matches a pattern ("Vorky — paused*").
title_is() { [[ "$(window_title)" == $1 ]]; }

# Another window, to take the focus away.
xmessage -geometry 300x100+1500+900 "another window" >/dev/null 2>&1 &
MESSAGE_PID=$!
trap 'kill $MESSAGE_PID 2>/dev/null || true; cleanup' EXIT
OTHER=""
for i in $(seq 1 50); do
    OTHER="$(xdotool search --onlyvisible --name '^xmessage$' 2>/dev/null | head -1 || true)"
    [[ -n "$OTHER" ]] && break
    sleep 0.1
done
[[ -n "$OTHER" ]] || fail "xmessage did not open its window"

# --scale 3 would be 1920x1440: scale 2 it is, said in one line, and the
# window with its frame lies on the screen.
# Delay units of 0.3 ms: the countdown is quick, and the stage's first
# frames are slow enough to be seen in screenshots.
start_vorky "$vorky" --text vga --scale 3 --mute --delay-unit 300
[[ "$WIN_W $WIN_H" == "1280 960" ]] || fail "--scale 3 on 1920x1080 gave a ${WIN_W}x$WIN_H window"
grep -q "^vorky: --scale 3 does not fit the desktop (1920x" "$WORK/stderr.txt" || fail "no line about the scale: $(cat "$WORK/stderr.txt")"
[[ $(wc -l <"$WORK/stderr.txt") -eq 1 ]] || fail "more than one line on stderr: $(cat "$WORK/stderr.txt")"
read -r left right top bottom <<<"$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
((WIN_X - left >= 0 && WIN_Y - ${top:-0} >= 0 && WIN_X + WIN_W + right <= 1920 && WIN_Y + WIN_H + bottom <= 1080)) ||
    fail "the window ${WIN_W}x$WIN_H+$WIN_X+$WIN_Y (frame $left $right $top $bottom) is not wholly on the screen"

# The title screen as a VGA showed it: 25 rows of 16 lines over the whole
# 960 rows of the window (38.4 window rows a text row), grey on black.
activate "$WID"
title="$(wait_title 5 Vorky; shot title)"
root="$WORK/title-root.png"
import -window root "$root"
convert "$root" -crop "1280x960+$PIC_X+$PIC_Y" +repage "$WORK/title-full.png"
lit_rows() { # the first and last window row with light pixels in rows A..B
    convert "$WORK/title-full.png" -crop "1280x$(($2 - $1))+0+$1" +repage -threshold 30% -format "%@" info: |
        awk -F'[x+]' -v a="$1" '{ print a + $4, a + $4 + $2 - 1 }'
}
read -r first last <<<"$(lit_rows 0 38)"      # "        *** Vorky v. 4.0a ***"
((first >= 0 && last <= 38 && last - first >= 20)) || fail "text row 0 spans window rows $first..$last, not a VGA row of 38"
read -r first last <<<"$(lit_rows 153 192)"   # row 4: "Pelaa hiirennapeilla. ..."
((first >= 153 && last <= 192 && last - first >= 20)) || fail "text row 4 spans window rows $first..$last"
colours="$(convert "$WORK/title-full.png" -format %c histogram:info:- | awk '{ print $3 }' | sort -u)"
while read -r c; do
    [[ "${c:1:2}" == "${c:3:2}" && "${c:3:2}" == "${c:5:2}" ]] || fail "the text screen has a colour $c that is not a grey"
done <<<"$colours"

# Never smaller than 640x480.
xdotool windowsize "$WID" 300 200
sleep 0.5
window_position
((WIN_W >= 640 && WIN_H >= 480)) || fail "the window became ${WIN_W}x$WIN_H"
xdotool windowsize "$WID" 1280 960
sleep 0.5
window_position

# Pause: the title says so until the next key.
xdotool key Pause
wait_title 5 "Vorky — paused"
xdotool key space
wait_title 5 "Vorky"

# A stage: the pointer is held, the title says how to free it.
xdotool type --delay 50 u
sleep 0.5
xdotool type --delay 50 3
xdotool mousemove $((PIC_X + PIC_W / 2)) $((PIC_Y + PIC_H / 2))
wait_graphics 30 drive >/dev/null
xdotool mousedown 1
wait_title 5 "Vorky — Ctrl+F10 releases the mouse"

# The speed keys: the unit in the title for a moment; back where it was.
xdotool key ctrl+F11
wait_title 5 "Vorky — Ctrl+F10 releases the mouse — delay unit 0.315 ms"
xdotool key ctrl+F12
wait_title 5 "Vorky — Ctrl+F10 releases the mouse — delay unit 0.25 ms"

# Away to another window with the button held, released there: the game
# pauses, and stands still while paused.
activate "$OTHER"
xdotool mousemove 1600 950
xdotool mouseup 1
wait_title 5 "Vorky — paused*"
# Pictures a second apart: a message over the picture (the speed keys'
# own) may go between two of them, and so may the frame under way when the
# focus went, but then the stage stands still in the next pair.
same() { cmp -s <(convert "$1" rgb:-) <(convert "$2" rgb:-); }
deadline=$((SECONDS + 5 * WAIT_FACTOR))
a="$(shot paused-a)"
while :; do
    sleep 1
    b="$(shot paused-b)"
    same "$a" "$b" && break
    [[ $SECONDS -lt $deadline ]] || fail "the stage moved while paused"
    a="$b"
done

# Back, a press to go on (not seen by the game), and a press held: the car
# circles, so the button steers.
activate "$WID"
xdotool mousemove $((PIC_X + PIC_W / 2)) $((PIC_Y + PIC_H / 2))
xdotool mousedown 1
wait_title 5 "Vorky — Ctrl+F10 releases the mouse*"
xdotool mouseup 1 mousedown 1
deadline=$((SECONDS + 5))
while [[ $SECONDS -lt $deadline ]]; do
    circling="$(shot circling)"
    [[ "$(pixel "$circling" 2 477)" == "00AA00" ]] || fail "the stage ended: the press after coming back did not steer"
    sleep 0.3
done

# Ctrl+F10 lets go of the pointer: it can leave the window. A click takes it.
xdotool mouseup 1
xdotool key ctrl+F10
wait_title 5 "Vorky!(*Ctrl+F10*)"
title_is "*Ctrl+F10*" && fail "the title still says Ctrl+F10 after it"
xdotool mousemove 1900 1070
sleep 0.3
[[ "$(xdotool getmouselocation --shell | grep '^X=')" == "X=1900" ]] || fail "the pointer is still held after Ctrl+F10"
xdotool mousemove $((PIC_X + 100)) $((PIC_Y + 100)) mousedown 1
wait_title 5 "Vorky — Ctrl+F10 releases the mouse*"
xdotool mouseup 1
xdotool mousemove 1900 1070
sleep 0.3
[[ "$(xdotool getmouselocation --shell | grep '^X=')" != "X=1900" ]] || fail "the click did not take the pointer again"
kill "$VORKY_PID"
wait "$VORKY_PID" 2>/dev/null || true
VORKY_PID=""

# The deuteranopia colours: the verge, the track and the count as shown.
start_vorky "$vorky" --text vga --scale 1 --mute --delay-unit 100 --palette deuteranopia
activate "$WID"
wait_title 5 Vorky
xdotool type --delay 50 u
sleep 0.5
xdotool type --delay 50 3
deadline=$((SECONDS + 30))
while :; do
    stage="$(shot palette)"
    # The track is drawn before the first count: wait for both.
    [[ "$(pixel "$stage" 2 477)" == "44DD44" && $(count_colour "$stage" 880000 201x8+0+0) -gt 0 ]] && break
    [[ $SECONDS -lt $deadline ]] ||
        fail "no deuteranopia verge (44DD44) with a dark red count in the stage: $(pixel "$stage" 2 477)"
    sleep 0.2
done
[[ "$(pixel "$stage" 300 30)" == "703800" ]] || fail "the track is $(pixel "$stage" 300 30), not the deuteranopia brown"
echo "PASS: scale fitted, minimum size, VGA text, Pause, focus and the button after it, Ctrl+F10, speed keys, palette"
