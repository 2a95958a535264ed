#!/usr/bin/env bash
# The real program in a real window under Xvfb, driven with xdotool: the
# title screen is on the window as text of the 8x16 font, typed keys reach
# the menus, the mouse buttons steer the car, the picture follows a resized
# window at a whole scale (--scaling integer), and closing the window ends the program as
# the quit key does, while Ctrl+Pause and SIGINT are Ctrl-Break.
#
#   bash sdl_window_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/sdl_xvfb.bash"

start_xvfb
# Delay units of 0.1 ms make the countdown and the stage ten times as quick.
SCALING=integer
start_vorky "$vorky" --scale 1 --mute --delay-unit 100 --scaling integer

[[ "$WIN_W" == 640 && "$WIN_H" == 480 ]] || fail "window is ${WIN_W}x$WIN_H, expected 640x480 at scale 1"
# The icon drawn by the program: 32x32, green in its top-left corner. It is
# set just after the window appears, which a slow build (the sanitizers')
# may not yet have done.
deadline=$((SECONDS + 5 * WAIT_FACTOR))
while [[ $SECONDS -lt $deadline ]]; do
    icon="$(xprop -id "$WID" -f _NET_WM_ICON 32c _NET_WM_ICON)"
    [[ "$icon" == "_NET_WM_ICON(CARDINAL) = 32, 32, 4278233600,"* ]] && break
    sleep 0.1
done
[[ "$icon" == "_NET_WM_ICON(CARDINAL) = 32, 32, 4278233600,"* ]] || fail "no 32x32 icon on the window: ${icon:0:80}"

# The title screen, line by line.
title="$(wait_row 10 0 8 28 title)"
expect_row "$title" 0 8 28          # "        *** Vorky v. 4.0a ***"
expect_row "$title" 1 8 28          # eight spaces and 21 asterisks
expect_empty_row "$title" 2
expect_empty_row "$title" 3
expect_row "$title" 4 0 70          # "Pelaa hiirennapeilla. ... oikealle ja"
expect_empty_row "$title" 6
expect_row "$title" 7 0 16          # "Valitse toiminto:"
expect_row "$title" 9 3 13          # "   (U)usi peli"
expect_row "$title" 10 3 12         # "   (T)ilastot"
expect_row "$title" 11 3 15         # "   (L)opeta peli"
for row in 19 20 21 22 23 24; do expect_empty_row "$title" "$row"; done
# Black above and below the 400 text lines, and no colour but grey and black.
[[ $(count_colour "$title" 000000 640x40+0+0) -eq 25600 ]] || fail "the band above the text is not black"
[[ $(count_colour "$title" 000000 640x40+0+440) -eq 25600 ]] || fail "the band below the text is not black"
all=$(count_colour "$title" 000000)
grey=$(count_colour "$title" AAAAAA)
[[ $((all + grey)) -eq 307200 ]] || fail "the title screen has colours other than black and light grey"
[[ $grey -gt 3000 ]] || fail "the title screen has too little text ($grey lit pixels)"
# The 21 asterisks of row 1 are the same glyph 21 times.
first="$(convert "$title" -crop 8x16+64+56 +repage txt:- | tail -n +2 | cut -d' ' -f4 | tr '\n' ' ')"
for c in $(seq 9 28); do
    other="$(convert "$title" -crop "8x16+$((c * 8))+56" +repage txt:- | tail -n +2 | cut -d' ' -f4 | tr '\n' ' ')"
    [[ "$other" == "$first" ]] || fail "asterisk in column $c differs from the one in column 8"
done

# A larger window: the picture at scale 2, centred, still only grey and black.
xdotool windowsize "$WID" 1300 1000
wait_size 5 1300x1000 || fail "resized window is ${WIN_W}x$WIN_H"
[[ "$PIC_W" == 1280 ]] || fail "the resized window's picture is $PIC_W wide, expected 1280"
# Once the window has drawn itself at its new size.
resized="$(wait_row 5 0 8 28 resized)"
expect_row "$resized" 0 8 28
expect_row "$resized" 4 0 70
expect_row "$resized" 9 3 13
root="$(mktemp -u "$WORK/root-XXXX").png"
import -window root "$root"
[[ "$(convert "$root" -format "%[hex:p{$((WIN_X + 5)),$((WIN_Y + 15))}]" info: | cut -c1-6)" == 000000 ]] ||
    fail "the border around the picture is not black"
# Each picture pixel is a 2x2 block: the "V" of row 0 seen at full size
# equals the one in the 640x480 picture scaled up.
convert "$root" -crop "16x32+$((PIC_X + 12 * 16))+$((PIC_Y + 80))" +repage txt:- | tail -n +2 | awk '{print $3}' >"$WORK/v-big.txt"
convert "$title" -crop "8x16+96+40" +repage -sample 16x32 txt:- | tail -n +2 | awk '{print $3}' >"$WORK/v-small.txt"
cmp -s "$WORK/v-big.txt" "$WORK/v-small.txt" || fail "the picture at scale 2 is not the picture doubled"
xdotool windowsize "$WID" 640 480
wait_size 5 640x480 || fail "the window did not come back to 640x480 (${WIN_W}x$WIN_H)"

# A typed key reaches the menu: T shows the list, Esc goes back.
xdotool type --delay 50 t
list="$(wait_row 10 0 0 23 list)"     # "Kymmenen Parasta Kuskia:"
expect_row "$list" 3 4 13             # "    Paina Esc!"
xdotool key Escape
wait_row 10 0 8 28 title-again >/dev/null

# U and the processor key start stage 1.
xdotool type --delay 50 u
question="$(wait_row 10 2 0 30 question)"   # "Minkä tehoinen prosessorisi on?"
expect_row "$question" 8 0 18               # "Valitse 1, 2 tai 3!"
xdotool type --delay 50 1
stage_title="$(wait_row 10 0 0 12 stage)"   # "Erikoiskoe 1!"

# Graphics: hold the left button, and the car circles on the track. It is
# pressed during the countdown, so that however slowly the screen is read
# the car never starts without it.
xdotool mousedown 1
drive="$(wait_graphics 20 drive)"
# Held until the count, red on the green bar, has three digits: a hundred
# frames and more, where straight on the car meets green after some 24.
deadline=$((SECONDS + 60))
while :; do
    circling="$(shot circling)"
    [[ "$(pixel "$circling" 300 225)" == "00AA00" ]] || fail "the stage ended with the button held"
    [[ $(count_extent "$circling") -ge 16 ]] && break
    [[ $SECONDS -lt $deadline ]] || fail "the count never reached 100 with the button held"
    sleep 0.3
done
[[ "$(pixel "$circling" 300 30)" == "AA5500" ]] || fail "no brown track at (300, 30)"
xdotool mouseup 1

# Let go, and the car drives into the verge. Without the button held it
# would have met green after some 24 frames; held, it drove on: three digits.
# ("Hyvä! Melkein pohja-aika!" or "Hyvä! Pääsit jatkoon! Paina ESC.")
result="$(wait_row 30 2 0 +24 result)"
read -r lit a b other <<<"$(row_extent "$result" 0)"   # "Pisteesi: " and the points
[[ $a -eq 0 && $b -ge 12 ]] || fail "the points have fewer than three digits: the button did not steer ($a..$b)"

# Esc, a name, Enter, Esc and L: the program ends with exit code 0.
xdotool key Escape
wait_row 10 0 0 50 congratulation >/dev/null   # "Onnittelut! Ajoit Vorkyn kymmenen parhaan joukkoon!"
xdotool type --delay 50 Testi
xdotool key Return
wait_row 10 0 0 23 list-after >/dev/null
xdotool key Escape
wait_row 10 0 8 28 title-last >/dev/null

# Closing the window, as its frame's close button does, ends the program as
# L does: the list is written, exit code 0.
wmctrl -c Vorky
wait_exit 10
[[ "$RC" == 0 ]] || fail "exit code $RC after closing the window, expected 0"
grep -q "^          Testi[0-9][0-9][0-9]*"$'\r'"$" "$WORK/Lista.lst" || fail "Lista.lst does not hold the name: $(od -c "$WORK/Lista.lst" | head)"

# Ctrl+Pause is Ctrl-Break: "^C" below the menu, exit code 255, and the
# list is not written.
rm -f "$WORK/Lista.lst"
start_vorky "$vorky" --scale 1 --mute
wait_row 10 0 8 28 title-break >/dev/null
xdotool key ctrl+Pause
wait_exit 10
[[ "$RC" == 255 ]] || fail "exit code $RC after Ctrl+Pause, expected 255"
[[ ! -e "$WORK/Lista.lst" ]] || fail "Ctrl-Break wrote the list"

# So is SIGINT, as Ctrl+C in the terminal sends it.
start_vorky "$vorky" --scale 1 --mute
wait_row 10 0 8 28 title-sigint >/dev/null
kill -INT "$VORKY_PID"
wait_exit 10
[[ "$RC" == 255 ]] || fail "exit code $RC after SIGINT, expected 255"
[[ ! -e "$WORK/Lista.lst" ]] || fail "SIGINT wrote the list"
echo "PASS: title screen, keys, mouse, resizing, closing the window, Ctrl-Break"
