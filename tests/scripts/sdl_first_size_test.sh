#!/usr/bin/env bash
# The window's first size on a laptop's 1366x768 screen and on a 1920x1080
# one, under Xvfb with a window manager: the largest 4:3 size at which the
# window and its frame fit the desktop (960x720 and 1376x1032), wholly on
# the screen, the title screen sharply scaled into it; --scale N still gives
# N times 640x480, and a scale too large the largest that fits, with one line
# saying so.
#
#   bash sdl_first_size_test.sh PATH-TO-VORKY
set -euo pipefail
# Each screen in an X server of its own.
if [[ -z "${XVFB_SCREEN:-}" ]]; then
    for screen in 1366x768x24 1920x1080x24; do XVFB_SCREEN="$screen" bash "${BASH_SOURCE[0]}" "$1"; done
    exit 0
fi
vorky="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/sdl_xvfb.bash"

start_xvfb
IFS=x read -r screen_w screen_h _ <<<"$XVFB_SCREEN"
case "${screen_w}x$screen_h" in
    1366x768) first=960x720 scale2=640x480 ;;
    1920x1080) first=1376x1032 scale2=1280x960 ;;
    *) fail "no expected sizes for a ${screen_w}x$screen_h screen" ;;
esac

# The window with the frame the window manager gave it lies on the screen.
expect_on_screen() {
    local extents left right top bottom
    extents="$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')"
    IFS=, read -r left right top bottom <<<"$extents"
    [[ -n "$bottom" ]] || fail "the window manager gave the window no frame extents"
    ((WIN_X - left >= 0 && WIN_Y - top >= 0 && WIN_X + WIN_W + right <= screen_w &&
        WIN_Y + WIN_H + bottom <= screen_h)) ||
        fail "the window ${WIN_W}x$WIN_H at $WIN_X,$WIN_Y with its frame ($extents) is not wholly on the screen"
}

start_vorky "$vorky" --mute
[[ "${WIN_W}x$WIN_H" == "$first" ]] || fail "the first window is ${WIN_W}x$WIN_H on ${screen_w}x$screen_h, expected $first"
expect_on_screen
# The picture fills the window, the title screen's rows where they belong.
[[ "${PIC_W}x$PIC_H" == "$first" ]] || fail "the picture is ${PIC_W}x$PIC_H in a $first window"
title="$(wait_row 10 0 8 28 title)"
for row in "4 0 70" "7 0 16" "9 3 13" "11 3 15"; do
    read -r r a b <<<"$row"
    read -r lit got_a got_b other <<<"$(row_extent "$title" "$r")"
    [[ "$got_a $got_b" == "$a $b" ]] || fail "text row $r spans columns $got_a..$got_b, expected $a..$b"
done
# Sharp: nearly every pixel of the window is the text's grey or black; a
# blend of the two is only where an edge falls inside a window pixel.
root="$WORK/root-first.png"
import -window root "$root"
convert "$root" -crop "${WIN_W}x$WIN_H+$WIN_X+$WIN_Y" +repage "$WORK/window-first.png"
pure="$(convert "$WORK/window-first.png" txt:- | grep -c -E '#(000000|AAAAAA)' || true)"
((pure * 100 >= WIN_W * WIN_H * 97)) || fail "only $pure of $((WIN_W * WIN_H)) window pixels are black or grey"
xdotool type --delay 50 l
wait_exit 10
[[ "$RC" == 0 ]] || fail "exit code $RC after L"

# --scale 1 and 2: that many times 640x480, or the largest that fits.
for scale in 1 2; do
    start_vorky "$vorky" --mute --scale "$scale"
    want=640x480
    [[ $scale == 2 ]] && want="$scale2"
    [[ "${WIN_W}x$WIN_H" == "$want" ]] || fail "--scale $scale gave ${WIN_W}x$WIN_H, expected $want"
    expect_on_screen
    wait_row 10 0 8 28 "title-$scale" >/dev/null
    xdotool type --delay 50 l
    wait_exit 10
    [[ "$RC" == 0 ]] || fail "exit code $RC after L"
    if [[ $scale == 2 && "$want" == 640x480 ]]; then
        grep -q "^vorky: --scale 2 does not fit the desktop (${screen_w}x$screen_h); the window takes scale 1$" \
            "$WORK/stderr.txt" || fail "no line saying that scale 2 does not fit: $(cat "$WORK/stderr.txt")"
    else
        [[ ! -s "$WORK/stderr.txt" ]] || fail "--scale $scale wrote on stderr: $(cat "$WORK/stderr.txt")"
    fi
done
echo "PASS: on ${screen_w}x$screen_h the window opens at $first, and --scale 2 at $scale2"
