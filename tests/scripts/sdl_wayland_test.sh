#!/usr/bin/env bash
# The window on a desktop with only Wayland: a headless sway (no X server,
# no input devices, software drawing), the program on SDL's Wayland driver
# as `SDL_VIDEODRIVER=wayland vorky` starts it, keys typed by wtype (a
# virtual keyboard that appears after the window), screenshots by grim. A
# whole game: the title, T and the list, U, processor 1, stage 1 driven into
# the verge, the result, a name with ä and ö, the list, L; the letters reach
# the game once each. Then a start that names no driver finds Wayland too.
# Skips (exit code 77) where no compositor can run.
#
#   bash sdl_wayland_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
# The screenshots' readers; the X server's parts go unused.
source "$(dirname "${BASH_SOURCE[0]}")/sdl_xvfb.bash"

skip() {
    echo "SKIP: $*"
    exit 77
}

# The screen, as on a small laptop.
SCREEN_W=1366
SCREEN_H=768
RUN=""

# Starts sway on a headless output in a runtime folder of its own (RUN),
# as the user nobody when this is root (sway refuses root); sets
# WAYLAND_DISPLAY and SWAYSOCK. Skips when it cannot start.
start_sway() {
    local tool
    for tool in sway swaymsg grim wtype jq convert; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/setup.sh --test installs it)"
    done
    WORK="$(mktemp -d "${TMPDIR:-/tmp}/vorky-wayland.XXXXXX")"
    export XDG_CONFIG_HOME="$WORK/config"
    RUN="$WORK/run"
    mkdir -m 700 "$RUN"
    local as=()
    if [[ $(id -u) -eq 0 ]]; then
        id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null 2>&1 ||
            skip "sway does not run as root, and there is no user nobody to run it as"
        chmod 711 "$WORK"
        chown nobody "$RUN"
        as=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
    fi
    # No frames, and the program's window floating at the size it asks for,
    # centred; a config of its own, nothing of the user's.
    cat >"$RUN/config" <<EOF
output HEADLESS-1 resolution ${SCREEN_W}x$SCREEN_H position 0 0
default_border none
default_floating_border none
for_window [app_id="vorky"] floating enable
EOF
    "${as[@]}" env -i PATH="$PATH" HOME="$RUN" XDG_RUNTIME_DIR="$RUN" WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$RUN/config" >"$WORK/sway.txt" 2>&1 &
    WM_PID=$!
    export XDG_RUNTIME_DIR="$RUN"
    local i socket
    for i in $(seq 1 100); do
        socket="$(find "$RUN" -maxdepth 1 -name 'wayland-*' -type s -printf '%f\n' | head -1)"
        SWAYSOCK="$(find "$RUN" -maxdepth 1 -name 'sway-ipc.*.sock' -type s | head -1)"
        if [[ -n "$socket" && -n "$SWAYSOCK" ]] && SWAYSOCK="$SWAYSOCK" swaymsg -t get_outputs >/dev/null 2>&1; then
            export WAYLAND_DISPLAY="$socket" SWAYSOCK
            unset DISPLAY
            return 0
        fi
        kill -0 "$WM_PID" 2>/dev/null || break
        sleep 0.1
    done
    skip "sway cannot start here: $(grep -v '^ *$' "$WORK/sway.txt" | tail -1)"
}

# The program's window as sway has it, "X Y W H", or nothing.
sway_window() {
    swaymsg -t get_tree 2>/dev/null |
        jq -r '.. | objects | select(.app_id? == "vorky") | .rect | "\(.x) \(.y) \(.width) \(.height)"' | head -1
}

# Starts the program in the work folder, its environment first (VAR=VALUE
# ...), then its options; waits for its window and sets WIN_* and PIC_*.
start_wayland_vorky() {
    local vars=()
    while [[ $# -gt 0 && "$1" == *=* ]]; do vars+=("$1"); shift; done
    (cd "$WORK" && exec env "${vars[@]}" "$vorky" --text square --mute "$@" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
    VORKY_PID=$!
    local i rect=""
    for i in $(seq 1 100); do
        rect="$(sway_window)"
        [[ -n "$rect" ]] && break
        kill -0 "$VORKY_PID" 2>/dev/null || fail "the program ended before its window opened"
        sleep 0.1
    done
    [[ -n "$rect" ]] || fail "no window of the program's in sway's tree"
    read -r WIN_X WIN_Y WIN_W WIN_H <<<"$rect"
    picture_position
}

# grim's screenshot of the window's picture, brought to 640x480 pixel for
# pixel, in place of the X server's.
shot() {
    local name="$WORK/shot-$(date +%H%M%S%N)${1:+-$1}"
    grim -g "$PIC_X,$PIC_Y ${PIC_W}x$PIC_H" "$name-full.png" 2>/dev/null || fail "grim could not take a screenshot"
    convert "$name-full.png" -sample 640x480 "$name.png"
    rm -f "$name-full.png"
    echo "$name.png"
}

# Keys from a new virtual keyboard, as wtype makes one for each call; the
# program is given a moment to see the keyboard before the first key.
type_keys() {
    wtype -s 300 -d 60 "$@" -s 100
}

start_sway
# Sanitized, the program's memory is checked as anywhere, but not its leaks:
# SDL's Wayland driver keeps each virtual keyboard's xkbcommon state and its
# Wayland proxies, and Mesa's EGL frees what it keeps in a driver it has
# already unloaded by the exit; none of it is this program's. The window
# tests under X11 check the same code for leaks.
if [[ -n "${LSAN_OPTIONS:-}" ]]; then export LSAN_OPTIONS="$LSAN_OPTIONS:detect_leaks=0"; fi
start_wayland_vorky SDL_VIDEODRIVER=wayland --delay-unit 100
# The first size, the largest 4:3 that fits the screen with a frame.
[[ "${WIN_W}x$WIN_H" == 960x720 ]] || fail "the window is ${WIN_W}x$WIN_H, expected 960x720"
title="$(wait_row 10 0 8 28 title)"
expect_row "$title" 9 3 13          # "   (U)usi peli"
expect_row "$title" 11 3 15         # "   (L)opeta peli"
cp "$title" "$WORK/title.png"

# T shows the list, Esc goes back.
type_keys t
wait_row 10 0 0 23 list >/dev/null   # "Kymmenen Parasta Kuskia:"
type_keys -k Escape
wait_row 10 0 8 28 title-again >/dev/null

# U and processor 1: stage 1; with no button held the car drives into the
# verge and the result says the time is not enough.
type_keys u
wait_row 10 2 0 30 question >/dev/null   # "Minkä tehoinen prosessorisi on?"
type_keys 1
wait_row 10 0 0 12 stage-title >/dev/null   # "Erikoiskoe 1!"
stage="$(wait_graphics 30 stage)"
[[ "$(pixel "$stage" 300 30)" == AA5500 ]] || fail "stage 1: no brown track at (300, 30)"
cp "$stage" "$WORK/stage.png"
wait_row 30 2 0 +24 result >/dev/null

# Esc; the empty list takes any total: a name typed as letters and as text
# alone (wtype's ä and ö), each once.
type_keys -k Escape
wait_row 10 0 0 50 congratulation >/dev/null   # "Onnittelut! Ajoit Vorkyn kymmenen parhaan joukkoon!"
type_keys 'Sway Jörö'
type_keys -k Return
wait_row 10 0 0 23 list-after >/dev/null
type_keys -k Escape
wait_row 10 0 8 28 title-last >/dev/null
type_keys l
wait_exit 10
[[ "$RC" == 0 ]] || fail "exit code $RC after L, expected 0"
LC_ALL=C grep -q "^      Sway J"$'\x94'"r"$'\x94'"[0-9][0-9]*"$'\r'"\$" "$WORK/Lista.lst" ||
    fail "Lista.lst does not hold the name once: $(LC_ALL=C od -c "$WORK/Lista.lst" | head -3)"

# With no driver named, SDL finds Wayland by itself where no X server is.
start_wayland_vorky
wait_row 10 0 8 28 title-found >/dev/null
type_keys l
wait_exit 10
[[ "$RC" == 0 ]] || fail "exit code $RC after L in a start that named no driver, expected 0"
echo "PASS: a whole game on Wayland: the window, the keys and text, the stage, the list"
