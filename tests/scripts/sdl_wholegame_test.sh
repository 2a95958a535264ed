#!/usr/bin/env bash
# A whole game in a real window under Xvfb, played with xdotool the way a
# person plays it, with the program's defaults: the title menu, U, processor
# 1, stage 1 with the left button held (the car circles) and then let go
# (it drives into the verge), the result, Esc, a name with ä and ö, the
# list, Esc, L. On the way Alt+Enter and F12, in the stage and in the name
# entry: the game goes on, the pictures are saved, no key reaches the game.
#
#   bash sdl_wholegame_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/sdl_xvfb.bash"

start_xvfb
start_vorky "$vorky"
# The first size: the largest 4:3 that fits this 1600x1200 screen with a frame.
[[ "${WIN_W}x$WIN_H" == 1536x1152 ]] || fail "the window is ${WIN_W}x$WIN_H, expected 1536x1152"

# The title menu.
title="$(wait_row 10 0 8 28 title)"
expect_row "$title" 7 0 16      # "Valitse toiminto:"
expect_row "$title" 11 3 15     # "   (L)opeta peli"
[[ $(count_colour "$title" AAAAAA) -gt 3000 ]] || fail "the title screen shows too little text"

xdotool type --delay 100 u
wait_row 10 2 0 30 question >/dev/null   # "Minkä tehoinen prosessorisi on?"
xdotool type --delay 100 1
wait_row 10 0 0 12 stage-title >/dev/null   # "Erikoiskoe 1!"

# The countdown takes some 17 seconds; then the ring track and the car at
# its start, (200, 400).
start="$(wait_graphics 40 stage-start)"
xdotool mousedown 1
[[ "$(pixel "$start" 300 30)" == "AA5500" ]] || fail "stage 1: no brown track at (300, 30)"
[[ "$(pixel "$start" 300 400)" == "AA5500" ]] || fail "stage 1: no brown track at (300, 400)"
[[ "$(pixel "$start" 300 225)" == "00AA00" ]] || fail "stage 1: the inner disc is not green"
[[ "$(pixel "$start" 630 470)" == "00AA00" ]] || fail "stage 1: the outside is not green"
read -r n cx cy <<<"$(car "$start")"
[[ $n -ge 120 && $n -le 220 ]] || fail "stage 1: the car is $n blue pixels, not a disc of radius 7"
(( (cx - 200) ** 2 + (cy - 400) ** 2 <= 60 ** 2 )) || fail "stage 1: the car is at ($cx, $cy), not near its start"

# Held, the left button turns the car 20 degrees a frame: it circles, 18
# frames a round of some 29 pixels' radius, near where it was, on the
# track, for as long as it is held (straight on it would be 200 pixels away
# within these seconds).
read -r n sx sy <<<"$(car "$start")"
seen=""
red_seen=""
for i in 1 2 3; do
    sleep 2
    circling="$(shot circling)"
    read -r n cx cy <<<"$(car "$circling")"
    [[ $n -ge 120 ]] || fail "the car is gone while the button is held ($n blue pixels)"
    (( (cx - sx) ** 2 + (cy - sy) ** 2 <= 90 ** 2 )) || fail "the car at ($cx, $cy) does not circle near ($sx, $sy)"
    seen="$seen $cx,$cy"
    [[ "$(pixel "$circling" 300 30)" == "AA5500" ]] || fail "the track changed while circling"
    # The count on the green bar: red below 500, and blue from then on,
    # where a slow machine's stage may be by the later pictures.
    red=$(count_colour "$circling" AA0000 201x8+0+0)
    if [[ $red -gt 5 ]]; then red_seen=yes; fi
    [[ $((red + $(count_colour "$circling" 0000AA 201x8+0+0))) -gt 5 ]] || fail "no count on the green bar"
    [[ $(count_colour "$circling" 00AA00 201x8+0+0) -gt 1000 ]] || fail "no green bar behind the count"
    if [[ $i == 1 ]]; then
        # In graphics mode the window keeps the pointer: it cannot leave.
        xdotool mousemove 5 5
        sleep 0.2
        eval "$(xdotool getmouselocation --shell)"
        (( X >= WIN_X && X < WIN_X + WIN_W && Y >= WIN_Y && Y < WIN_Y + WIN_H )) ||
            fail "in graphics mode the pointer left the window (to $X, $Y)"
        xdotool mousemove $((PIC_X + PIC_W / 2)) $((PIC_Y + PIC_H / 2))
    fi
    if [[ $i == 2 ]]; then
        # Full screen and back, and a screenshot, while the car circles.
        windowed="${WIN_W}x$WIN_H"
        xdotool key alt+Return
        wait_size 5 1600x1200 || fail "Alt+Enter gave a window of ${WIN_W}x$WIN_H, not the screen"
        # The screen is 4:3: the picture fills it, sharply scaled by 2.5.
        [[ "$PIC_W" == 1600 && "$PIC_X" == 0 && "$PIC_Y" == 0 ]] ||
            fail "full screen: the picture does not fill the screen"
        # The stage, once the window has drawn it at its new size.
        deadline=$((SECONDS + 5 * WAIT_FACTOR))
        while :; do
            full="$(shot fullscreen)"
            read -r n cx cy <<<"$(car "$full")"
            [[ $n -ge 120 && "$(pixel "$full" 300 30)" == AA5500 ]] && break
            [[ $SECONDS -lt $deadline ]] || fail "full screen shows no stage"
            sleep 0.2
        done
        xdotool key F12
        sleep 0.3
        xdotool key alt+Return
        wait_size 5 "$windowed" || fail "back from full screen the window is ${WIN_W}x$WIN_H, not $windowed"
    fi
done
xdotool mouseup 1
[[ -n "$red_seen" ]] || fail "the count was never red on the green bar"
[[ $(tr ' ' '\n' <<<"$seen" | sort -u | grep -c .) -ge 2 ]] || fail "the car did not move while circling:$seen"

# Let go, it drives into the verge: the end tone, the text screen, the points.
result="$(wait_row 40 2 0 +24 result)"
read -r lit a b other <<<"$(row_extent "$result" 0)"   # "Pisteesi: N"
[[ $a -eq 0 && $b -ge 10 ]] || fail "no points on the result screen"
# Back in text mode the pointer is free again.
xdotool mousemove 5 5
sleep 0.2
eval "$(xdotool getmouselocation --shell)"
[[ "$X,$Y" == 5,5 ]] || fail "in text mode the pointer is still kept in the window (at $X, $Y)"
xdotool mousemove $((PIC_X + PIC_W / 2)) $((PIC_Y + PIC_H / 2))

# The screenshot of the stage.
[[ -f "$WORK/vorky-0001.png" ]] || fail "F12 saved no vorky-0001.png"
size="$(identify -format '%wx%h' "$WORK/vorky-0001.png")"
[[ "$size" == 640x480 ]] || fail "vorky-0001.png is $size, expected 640x480"
[[ "$(pixel "$WORK/vorky-0001.png" 300 30)" == "AA5500" ]] || fail "vorky-0001.png shows no track"
[[ "$(pixel "$WORK/vorky-0001.png" 300 225)" == "00AA00" ]] || fail "vorky-0001.png shows no verge"
read -r n cx cy <<<"$(car "$WORK/vorky-0001.png")"
[[ $n -ge 120 ]] || fail "vorky-0001.png shows no car"

# A busy machine's stage can count past 500 while the test looks at the
# circling car: stage 1 is then passed ("Hyvä! Pääsit jatkoon! Paina ESC."
# in place of "Hyvä! Melkein pohja-aika!") and stage 2 comes first, where
# the car, let alone, drives into the verge.
read -r lit a b other <<<"$(row_extent "$result" 2)"
if [[ $b -ge 31 ]]; then   # (and the cursor after it)
    xdotool key Escape
    wait_graphics 40 stage2 >/dev/null
    wait_row 40 3 0 +24 result2 >/dev/null   # "Aikasi ei kuitenkaan riitä jatkoon. Paina ESC."
fi

# Esc; the empty list takes any total: the name, with ä and ö, and on the
# way full screen and back and a screenshot, none of which may reach the
# line input (an Enter would end the name early).
xdotool key Escape
wait_row 10 0 0 50 congratulation >/dev/null   # "Onnittelut! Ajoit Vorkyn kymmenen parhaan joukkoon!"
xdotool type --delay 100 'Jörö Häk'
sleep 0.3
xdotool key alt+Return
wait_size 5 1600x1200 || fail "Alt+Enter in the name entry gave a window of ${WIN_W}x$WIN_H, not the screen"
xdotool key F12
sleep 0.3
xdotool key alt+Return
wait_size 5 "$windowed" || fail "back from full screen in the name entry the window is ${WIN_W}x$WIN_H"
xdotool type --delay 100 'kinen'
sleep 0.3
xdotool key Return

# The list screen: one entry.
list="$(wait_row 10 0 0 23 list)"   # "Kymmenen Parasta Kuskia:"
read -r lit a b other <<<"$(row_extent "$list" 2)"   # "1  " + 15 columns + "  " + points
[[ $a -eq 0 && $b -ge 21 ]] || fail "the list shows no entry ($a..$b)"
expect_row "$list" 4 4 13   # "    Paina Esc!"

# The name entry's screenshot shows the text screen with the name so far.
[[ -f "$WORK/vorky-0002.png" ]] || fail "F12 saved no vorky-0002.png"
expect_row "$WORK/vorky-0002.png" 0 0 50
[[ ! -e "$WORK/vorky-0003.png" ]] || fail "more screenshots than F12 presses"

xdotool key Escape
quit_from_title 100

# "Lista.lst": the name right-aligned in 15 columns in code page 437, the
# points, CR LF; nothing else.
list_file="$WORK/Lista.lst"
[[ -f "$list_file" ]] || fail "no Lista.lst"
name=$'  J\x94r\x94 H\x84kkinen'
content="$(LC_ALL=C od -An -c "$list_file" | tr -s ' \n' ' ')"
LC_ALL=C grep -q "^${name}[1-9][0-9]*"$'\r'"\$" "$list_file" ||
    fail "Lista.lst does not hold the name and points: $content"
[[ $(LC_ALL=C wc -l <"$list_file") -eq 1 ]] || fail "Lista.lst has more than one line: $content"
last_two="$(tail -c 2 "$list_file" | od -An -tx1 | tr -d ' \n')"
[[ "$last_two" == 0d0a ]] || fail "Lista.lst does not end in CR LF: $content"
points="$(LC_ALL=C head -c -2 "$list_file" | LC_ALL=C cut -c16-)"
[[ "$points" =~ ^[0-9]+$ && $points -gt 0 ]] || fail "no points above 0 in Lista.lst: $content"
echo "PASS: a whole game in the window, $points points for 'Jörö Häkkinen'"
