#!/usr/bin/env bash
# One game of one stage in the real window under Xvfb against the same game
# on the headless host's virtual clock: every key is typed ahead (a new game
# as a 386, Esc for the result, a name, Esc for the list, quit), the mouse
# buttons stay up so the car drives straight into the verge, and nothing
# waits for the player. The wall time from the first key to the exit should
# match the virtual time. Prints figures; passes or fails nothing.
#
#   scripts/measure-stage.sh [BUILD-DIR] [PROCESSOR-KEY]   (default: build 1)
#
# Given ROUNDS, a CORE and sets of the window's options, each after a "--",
# the sets take turns round after round, the program pinned to the core, and
# each set's wall time and its difference from the virtual clock are told
# as the median and the lowest and highest:
#
#   scripts/measure-stage.sh build 1 7 3 -- --look plain -- --look crt
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
class="${2:-1}"
rounds="${3:-1}"
core="${4:-}"
shift $(($# < 4 ? $# : 4))
vorky="$build/app/vorky"
[[ -x "$vorky" ]] || { echo "build the program first: make build" >&2; exit 2; }
# The sets of options, one a line; none gives one set with no options.
sets=()
while [[ $# -gt 0 ]]; do
    [[ "$1" == "--" ]] || { echo "the options' sets each start with --" >&2; exit 2; }
    shift
    set_=()
    while [[ $# -gt 0 && "$1" != "--" ]]; do set_+=("$1"); shift; done
    sets+=("${set_[*]}")
done
[[ ${#sets[@]} -gt 0 ]] || sets=("")
source "$root/tests/scripts/sdl_xvfb.bash"
start_xvfb

printf 'keys u%s\\ex\\r\\el\n' "$class" >"$WORK/input.txt"
virtual=$(cd "$WORK" && "$vorky" --headless --input input.txt | sed -n 's/^final screen t=\([0-9]*\).*/\1/p')

# The wall time of one game with the options given, in milliseconds.
one_game() {
    rm -f "$WORK/Lista.lst"
    start_vorky "$vorky" --mute "$@"
    # Every thread on the one core, and those it starts after.
    if [[ -n "$core" ]]; then taskset -apc "$core" "$VORKY_PID" >/dev/null; fi
    sleep 1
    local began ended
    began=$(date +%s%N)
    xdotool type --delay 1 "u$class"
    xdotool key Escape
    xdotool type --delay 1 x
    xdotool key Return Escape
    xdotool type --delay 1 l
    wait "$VORKY_PID"
    ended=$(date +%s%N)
    VORKY_PID=""
    echo $(((ended - began) / 1000000))
}

if [[ ${#sets[@]} -eq 1 && "$rounds" -eq 1 ]]; then
    # shellcheck disable=SC2086
    wall=$(one_game ${sets[0]})
    awk -v w="$wall" -v v="$virtual" 'BEGIN {
        printf "virtual clock   %d ms\nwall time       %d ms\ndifference      %+.2f %%\n", v, w, 100 * (w - v) / v }'
    exit 0
fi

declare -A walls
for ((r = 0; r < rounds; ++r)); do
    for i in "${!sets[@]}"; do
        # shellcheck disable=SC2086
        walls[$i]+="$(one_game ${sets[$i]}) "
    done
done
echo "virtual clock   $virtual ms; $rounds rounds${core:+ on core $core}; median (lowest-highest)"
for i in "${!sets[@]}"; do
    tr ' ' '\n' <<<"${walls[$i]}" | grep . | sort -n | awk -v v="$virtual" -v name="${sets[$i]:-(no options)}" '
        { w[NR] = $1 }
        END {
            m = NR % 2 ? w[(NR + 1) / 2] : (w[NR / 2] + w[NR / 2 + 1]) / 2
            printf "%-28s wall %6.0f ms (%d-%d)   difference %+.2f %% (%+.2f to %+.2f)\n", name, m, w[1], w[NR],
                   100 * (m - v) / v, 100 * (w[1] - v) / v, 100 * (w[NR] - v) / v
        }'
done
