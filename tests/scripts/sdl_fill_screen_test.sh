#!/usr/bin/env bash
# Full screen on a 1366x768 laptop screen: the picture fills the largest 4:3
# area, 1024x768 between black bands, text and graphics alike; "paused"
# shows over the picture's top-right corner for as long as the pause lasts,
# and a screenshot's note shows there and goes, while the screenshot itself
# has no message on it.
#
#   bash sdl_fill_screen_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
XVFB_SCREEN=1366x768x24
source "$(dirname "${BASH_SOURCE[0]}")/sdl_xvfb.bash"

# The screen as it is now; prints the file's name.
screen() {
    local name="$WORK/screen-$(date +%H%M%S%N)${1:+-$1}.png"
    import -window root "$name" 2>/dev/null || fail "import could not take a screenshot"
    echo "$name"
}
# The pixels of a region WxH+X+Y that are not black.
lit() {
    convert "$1" -crop "$2" +repage -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:
}
# The pixels of a region in the messages' yellow (FFFF55): only the
# messages have it (the text is light grey, the graphics have no yellow).
white() {
    convert "$1" -crop "$2" +repage -fill black +opaque '#FFFF55' -fill white -opaque '#FFFF55' \
        -format '%[fx:round(mean*w*h)]' info:
}
# The picture's top-right corner, where the messages are: its last 200 by
# first 60 pixels of 1024x768.
CORNER="200x60+$((171 + 1024 - 200))+0"

start_xvfb
start_vorky "$vorky" --fullscreen --mute --delay-unit 250
for i in $(seq 1 50); do
    window_position
    [[ "${WIN_W}x$WIN_H" == 1366x768 ]] && break
    sleep 0.1
done
[[ "${WIN_W}x$WIN_H" == 1366x768 ]] || fail "full screen is ${WIN_W}x$WIN_H, not the screen's 1366x768"
[[ "$PIC_W $PIC_H $PIC_X $PIC_Y" == "1024 768 171 0" ]] || fail "the picture is placed at $PIC_W x $PIC_H +$PIC_X+$PIC_Y"

# The title screen, its text across the 1024 pixels: row 0's "*** Vorky
# v. 4.0a ***" in the square look (from y 40 of 480) starts at column 8 of
# 80, 8 pixels of 640 a column, so at 171 + 8 * 12.8.
for i in $(seq 1 100); do
    title="$(screen title)"
    [[ $(lit "$title" 1024x768+171+0) -gt 500 ]] && break
    sleep 0.1
done
[[ $(lit "$title" 171x768+0+0) -eq 0 && $(lit "$title" 171x768+1195+0) -eq 0 ]] ||
    fail "the bands beside the picture are not black"
first="$(convert "$title" -crop 1024x26+171+64 +repage -fill white +opaque black -trim -format '%X' info: | tr -d +)"
[[ $((first - 102)) -ge -2 && $((first - 102)) -le 2 ]] ||
    fail "the title's text starts $first pixels into the picture, not 102: it does not fill 1024 pixels"

# A stage, full screen: the graphics fill the same 1024x768.
xdotool type --delay 80 u1
for i in $(seq 1 150); do
    stage="$(screen stage)"
    [[ "$(pixel "$stage" 172 766)" == 00AA00 ]] && break
    sleep 0.1
done
[[ "$(pixel "$stage" 172 766)" == 00AA00 && "$(pixel "$stage" 1193 766)" == 00AA00 ]] ||
    fail "the stage's graphics do not reach the picture's corners"
[[ "$(pixel "$stage" 170 400)" == 000000 && "$(pixel "$stage" 1195 400)" == 000000 ]] ||
    fail "the stage's graphics go beyond 1024 pixels"

# Paused: the message over the corner, as long as the pause.
xdotool key Pause
sleep 0.4
paused="$(screen paused)"
[[ $(white "$paused" "$CORNER") -gt 20 ]] || fail "no message over the picture while paused"
sleep 2.2
[[ $(white "$(screen still-paused)" "$CORNER") -gt 20 ]] || fail "the pause message went before the pause"

# A screenshot: its note shows; the file has no message.
xdotool key F12
sleep 0.4
[[ -f "$WORK/vorky-0001.png" ]] || fail "F12 saved no vorky-0001.png"
noted="$(screen noted)"
[[ $(white "$noted" "$CORNER") -gt $(white "$paused" "$CORNER") ]] || fail "the screenshot's note does not show"
[[ "$(identify -format '%wx%h' "$WORK/vorky-0001.png")" == 640x480 ]] || fail "the screenshot is not 640x480"
[[ $(white "$WORK/vorky-0001.png" 640x480+0+0) -eq 0 ]] || fail "the screenshot has a message on it"

# The next key goes on with the game; the note goes after its two seconds.
xdotool key x
sleep 2.6
[[ $(white "$(screen after)" "$CORNER") -eq 0 ]] || fail "a message stayed over the picture"

# SIGTERM ends it as closing the window does: at once, even in a stage.
kill "$VORKY_PID"
wait_exit 10
[[ "$RC" == 0 ]] || fail "exit code $RC after SIGTERM, expected 0"
