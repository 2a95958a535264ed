#!/usr/bin/env bash
# The settings file with the real program in a window under Xvfb: its
# settings open the window, a bad line is told with the file and the line
# while the rest still counts (a ghost that cannot be raced too), the full screen chosen with Alt+Enter is
# written back when the program ends (the player's comments and other lines
# kept) and the next start opens in it; --no-config reads none of it.
#
#   bash sdl_settings_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/sdl_xvfb.bash"

start_xvfb
conf="$XDG_CONFIG_HOME/vorky/vorky.conf"
mkdir -p "$(dirname "$conf")"
printf '# my settings\nscale = 1\nloudness = 11\nmute = yes\n\ndelay-unit = 100\n' >"$conf"

quit() {
    wait_row 10 0 8 28 title >/dev/null
    xdotool type --delay 100 l
    wait_exit 10
    [[ "$RC" == 0 ]] || fail "exit code $RC after L, expected 0"
}

# By default the window would be 1536x1152 on this 1600x1200 screen.
start_vorky "$vorky"
[[ "$WIN_W" == 640 && "$WIN_H" == 480 ]] || fail "scale = 1 gave a window of ${WIN_W}x$WIN_H"
grep -qx "vorky: $conf:3: unknown setting 'loudness'" "$WORK/stderr.txt" || fail "the unknown key was not told"
wait_row 10 0 8 28 title >/dev/null
xdotool key alt+Return
wait_size 5 1600x1200 || fail "Alt+Enter gave a window of ${WIN_W}x$WIN_H, not the screen"
quit
[[ "$(cat "$conf")" == $'# my settings\nscale = 1\nloudness = 11\nmute = yes\n\ndelay-unit = 100\nfullscreen = yes' ]] ||
    fail "the full screen was not written back as expected: $(cat "$conf")"
[[ "$(find "$(dirname "$conf")" -mindepth 1 | wc -l)" == 1 ]] || fail "files left beside vorky.conf"

# The next start is in full screen; back in a window, the file says so.
start_vorky "$vorky"
wait_size 5 1600x1200 || fail "fullscreen = yes gave a window of ${WIN_W}x$WIN_H"
xdotool key alt+Return
wait_size 5 640x480 || fail "back from full screen the window is ${WIN_W}x$WIN_H"
quit
grep -qx 'fullscreen = no' "$conf" || fail "leaving full screen was not written back: $(cat "$conf")"

# --no-config: the first size, nothing told, nothing written.
before="$(cat "$conf")"
start_vorky "$vorky" --no-config --mute --delay-unit 100
[[ "$WIN_W" == 1536 && "$WIN_H" == 1152 ]] || fail "--no-config still read the file: ${WIN_W}x$WIN_H"
[[ ! -s "$WORK/stderr.txt" ]] || fail "--no-config told something: $(cat "$WORK/stderr.txt")"
xdotool key alt+Return
wait_size 5 1600x1200 || fail "--no-config: Alt+Enter gave a window of ${WIN_W}x$WIN_H, not the screen"
quit
[[ "$(cat "$conf")" == "$before" ]] || fail "--no-config wrote the file"

# A ghost's recording that cannot be raced is one bad setting among others:
# one line at its line, and the game starts with the rest.
printf 'scale = 1\nmute = yes\nghost = /nonexistent\n' >"$conf"
start_vorky "$vorky"
[[ "$WIN_W" == 640 ]] || fail "the other settings did not count beside a bad ghost: ${WIN_W}x$WIN_H"
[[ "$(cat "$WORK/stderr.txt")" == "vorky: $conf:3: no ghost to race: cannot read input file '/nonexistent'" ]] ||
    fail "the bad ghost was told as: $(cat "$WORK/stderr.txt")"
quit
echo "PASS"
