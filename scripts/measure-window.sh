#!/usr/bin/env bash
# Figures of the window host in a real window under Xvfb (with a window
# manager, as on a desktop): how well pauses keep their length, what showing
# a frame costs, the program's start-up to its first title screen (muted and
# with sound, beside a bare SDL program's first frame, in turn), its CPU
# while the title menu waits and its peak memory. Prints figures; passes or
# fails nothing.
#
#   scripts/measure-window.sh [BUILD-DIR] [ROUNDS] [CORE]   (default: build 9 2)
#
# The screen is 1600x1200 unless XVFB_SCREEN says otherwise, as in
# XVFB_SCREEN=1920x1080x24 for a common desktop's; PACE=no leaves out the
# pace and measures only the start, the CPU and the memory; OPTIONS are
# given to every start of the program (OPTIONS="--scale 2": a 1280x960
# window, and the bare program's alike).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
vorky="$build/app/vorky"
measure="$build/tools/vorky_measure"
bare_window="$build/tools/vorky_bare_window"
rounds="${2:-9}"
core="${3:-2}"
[[ -x "$vorky" && -x "$measure" && -x "$bare_window" ]] || {
    echo "build vorky, vorky_measure and vorky_bare_window first: cmake --build $build --target vorky vorky_measure vorky_bare_window" >&2
    exit 2
}
source "$root/tests/scripts/sdl_xvfb.bash"
start_xvfb

if [[ "${PACE:-yes}" != no ]]; then
echo "== A stage's pace: 2,000 pauses of 20 units down to 1, the car drawn and shown before each"
"$measure" --delays 2000 --scale 1
echo
echo "== The same at scale 2, with full screen and back every 250 pauses"
"$measure" --delays 2000 --scale 2 --toggle 250
echo

echo "== Full screen, the graphics scaled sharply into the largest 4:3 area, then by whole numbers"
"$measure" --delays 2000 --fullscreen 1 --scaling sharp
echo
"$measure" --delays 2000 --fullscreen 1 --scaling integer
echo
fi

echo "== The program: start-up to the first title shown, muted and with sound, beside a bare SDL program"
# FIRST_MS: milliseconds from the start of a command to the first frame it
# says it showed; the command stays running (VORKY_PID).
first_frame() {
    : >"$WORK/stderr.txt"
    local began=$(($(date +%s%N) / 1000))
    (cd "$WORK" && VORKY_TRACE_FIRST_FRAME=1 exec taskset -c "$core" "$@" >"$WORK/stdout.txt" 2>"$WORK/stderr.txt") &
    VORKY_PID=$!
    local shown="" t
    for t in $(seq 1 200); do
        shown="$(sed -n 's/^vorky: first frame shown at \([0-9]*\) us$/\1/p' "$WORK/stderr.txt")"
        [[ -n "$shown" ]] && break
        sleep 0.02
    done
    [[ -n "$shown" ]] || fail "$1 showed no frame"
    FIRST_MS="$(awk -v a="$shown" -v b="$began" 'BEGIN { printf "%.1f", (a - b) / 1000 }')"
}
stop() {
    kill "$VORKY_PID"
    wait "$VORKY_PID" 2>/dev/null || true
    VORKY_PID=""
}
spread() {
    sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.2f (%.2f-%.2f)", m, v[1], v[NR] }'
}
# The program's own first window, which the bare program opens alike.
read -r -a options <<<"${OPTIONS:-}"
first_frame "$vorky" "${options[@]}" --mute
WID="$(xdotool search --onlyvisible --classname '^vorky$' | head -1 || true)"
[[ -n "$WID" ]] || fail "the program's window is not to be found"
window_position
size=("$WIN_W" "$WIN_H")
stop
echo "   (the three in turn on core $core, $rounds rounds, a ${size[0]}x${size[1]} window;"
echo "   milliseconds, median (lowest-highest))"
muted=() sound=() bare=() muted_ratio=() sound_ratio=()
for ((i = 0; i < rounds; i++)); do
    first_frame "$vorky" "${options[@]}" --mute; m=$FIRST_MS; stop
    first_frame "$bare_window" "${size[@]}"; b=$FIRST_MS
    [[ $i -eq 0 ]] && bare_memory="$(awk '/VmHWM/ { print $2, $3 }' "/proc/$VORKY_PID/status")"
    stop
    first_frame "$vorky" "${options[@]}"; s=$FIRST_MS; stop
    muted+=("$m") bare+=("$b") sound+=("$s")
    muted_ratio+=("$(awk -v a="$m" -v b="$b" 'BEGIN { printf "%.3f", a / b }')")
    sound_ratio+=("$(awk -v a="$s" -v b="$b" 'BEGIN { printf "%.3f", a / b }')")
done
echo "start-up --mute    $(printf '%s\n' "${muted[@]}" | spread) ms, $(printf '%s\n' "${muted_ratio[@]}" | spread) x the bare program"
echo "start-up, sound    $(printf '%s\n' "${sound[@]}" | spread) ms, $(printf '%s\n' "${sound_ratio[@]}" | spread) x the bare program"
echo "bare SDL program   $(printf '%s\n' "${bare[@]}" | spread) ms"
first_frame "$vorky" "${options[@]}" --mute

# The last start stays: the title menu waits for a key.
WID="$(xdotool search --onlyvisible --classname '^vorky' | head -1 || true)"
window_position
ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$VORKY_PID/stat"; }
sleep 1
before=$(cpu)
sleep 10
after=$(cpu)
awk -v t=$((after - before)) -v hz="$ticks" 'BEGIN { printf "CPU at the title   %.2f %% of a core over 10 s\n", 100 * t / hz / 10 }'
echo "peak memory        $(awk '/VmHWM/ { print $2, $3 }' "/proc/$VORKY_PID/status") (at the title; the bare program $bare_memory)"

# A game's first stage too, for the memory it takes (quick delay units).
kill "$VORKY_PID"
wait "$VORKY_PID" 2>/dev/null || true
start_vorky "$vorky" "${options[@]}" --mute --delay-unit 50
wait_row 10 0 8 28 >/dev/null
xdotool type --delay 50 u1
wait_graphics 20 >/dev/null
sleep 1
echo "peak memory        $(awk '/VmHWM/ { print $2, $3 }' "/proc/$VORKY_PID/status") (in stage 1)"
