#!/usr/bin/env bash
# The window's title as clients that read the ICCCM's WM_NAME see it: in
# the locale's encoding (STRING, or COMPOUND_TEXT beyond Latin-1), so that
# `xdotool search --name` finds the window; _NET_WM_NAME stays UTF-8.
#
#   bash sdl_wm_name_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
source "$(dirname "${BASH_SOURCE[0]}")/sdl_xvfb.bash"

start_xvfb
# title OPTIONS...: WM_NAME's type, its window found by name, the UTF-8 title
check_title() {
    local title="$1" type="$2"
    shift 2
    start_vorky "$vorky" --scale 1 --mute "$@"
    wait_title 10 "$title"
    # SDL writes its UTF8_STRING first each time the title changes, and the
    # window the ICCCM's at once after it: the last word is the window's.
    local wm_name deadline=$((SECONDS + 5 * WAIT_FACTOR))
    while [[ $SECONDS -lt $deadline ]]; do
        wm_name="$(xprop -id "$WID" WM_NAME)"
        [[ "$wm_name" == "WM_NAME($type) = "* ]] && break
        sleep 0.1
    done
    [[ "$wm_name" == "WM_NAME($type) = "* ]] || fail "'$title': $wm_name, expected the type $type"
    if [[ "$type" == STRING ]]; then
        [[ "$wm_name" == "WM_NAME(STRING) = \"$title\"" ]] || fail "'$title': $wm_name"
        xdotool search --name "^$title\$" | grep -qx "$WID" || fail "xdotool search --name '^$title\$' does not find the window"
    fi
    kill -TERM "$VORKY_PID"
    wait_exit 10
    [[ "$RC" == 0 ]] || fail "'$title': exit code $RC after SIGTERM"
}
check_title "Vorky" STRING
VORKY_TITLE=autopilot check_title "Vorky — autopilot" COMPOUND_TEXT --autopilot
echo "PASS: WM_NAME in the locale's encoding, _NET_WM_NAME in UTF-8"
