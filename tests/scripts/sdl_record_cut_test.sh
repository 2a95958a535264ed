#!/usr/bin/env bash
# Recordings of games that end in the middle of a stage: the window closed
# (the game ends as L ends it), and the program killed with SIGKILL. The
# first replays headless to the same frame, screen and list with exit code
# 0; the second is still a valid input file that replays the stage as far
# as it was written.
#
#   bash sdl_record_cut_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/sdl_xvfb.bash"
source "$here/recording.bash"

start_xvfb

# Into stage 1 with the left button held, for about SECONDS of the stage.
record_into_stage() {
    local rec="$1" seconds="$2"
    rm -f "$WORK/Lista.lst"
    start_at_title "$vorky" --record "$rec" --delay-unit 100 --mute
    xdotool type --delay 100 u1
    wait_row 10 0 0 12 stage-title >/dev/null
    xdotool mousedown 1
    wait_graphics 20 stage >/dev/null
    sleep "$seconds"
}

# Closed during the stage.
closed="$WORK/closed.rec"
record_into_stage "$closed" 1.5
wmctrl -c Vorky
wait_exit 10
xdotool mouseup 1
[[ "$RC" == 0 ]] || fail "closing the window in a stage ended with $RC, expected 0"
[[ -f "$WORK/Lista.lst" ]] || fail "closing the window wrote no Lista.lst"
[[ "$(grep -v '^#' "$closed" | tail -1)" == "mouse close" ]] || fail "the recording does not end in 'mouse close'"
expect_headless_replay "$vorky" "$closed" "$WORK/closed" 0 "$WORK/Lista.lst"
reads=$(mouse_reads "$closed")
frames="$(cd "$WORK/closed" && "$vorky" --timedemo "$closed" 2>&1 >/dev/null)"
# The close came in the pause of the frame after the last read.
[[ "$frames" == "$((reads + 1)) frames, "* ]] || fail "the replay ran '$frames', the recording has $reads reads"

# Killed during the stage.
cut="$WORK/cut.rec"
record_into_stage "$cut" 2.5
kill -KILL "$VORKY_PID"
wait_exit 10
xdotool mouseup 1
reads=$(mouse_reads "$cut")
[[ $reads -ge 30 ]] || fail "the recording cut off after 2.5 s of a stage holds only $reads mouse reads"
rc=0
frames="$(cd "$WORK" && "$vorky" --timedemo "$cut" 2>&1 >/dev/null)" || rc=$?
# It replays the stage's reads, then the car drives on and the result
# screen finds no Esc.
[[ $rc == 3 ]] || fail "the cut recording replayed with exit code $rc, expected 3: $frames"
n="${frames%% frames*}"
n="${n##*$'\n'}"
[[ $n -gt $reads ]] || fail "the cut recording replayed $n frames, fewer than its $reads reads"
echo "PASS: closed at frame $((reads + 1)) and replayed so; cut after $reads reads and replayed"
