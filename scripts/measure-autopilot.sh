#!/usr/bin/env bash
# Figures of the autopilot, all headless: the points of each stage and the
# run's total for each processor class; the share of ten tracks of other
# shapes and sizes on which it passes 500; and what it costs at each mouse
# read (the Google Benchmark in tests/bench). Prints figures; passes or fails
# nothing.
#
#   scripts/measure-autopilot.sh [BUILD-DIR]     (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
vorky="$build/app/vorky"
tracks="$build/tests/game_autopilot_test"
bench="$build/tests/bench/vorky_bench"
[[ -x "$vorky" && -x "$tracks" ]] || { echo "build the program and its tests first: make test" >&2; exit 2; }
work="$(mktemp -d "${TMPDIR:-/tmp}/vorky-autopilot.XXXXXX")"
trap 'rm -rf "$work"' EXIT

echo "== The game's five stages, headless, by processor class"
printf '%-14s %6s %6s %6s %6s %6s %7s\n' class 1 2 3 4 5 total
for class in 1 2 3; do
    rm -f "$work/Lista.lst"
    printf 'keys u%s\\e\\e\\e\\e\\eAutopilotti\\r\\el\n' "$class" >"$work/input.txt"
    points=$(cd "$work" && "$vorky" --headless --autopilot --input input.txt | sed -n 's/^|Pisteesi: \([0-9]*\)$/\1/p')
    name=$(case $class in 1) echo "1 (386)";; 2) echo "2 (486)";; 3) echo "3 (Pentium)";; esac)
    # shellcheck disable=SC2086
    printf '%-14s %6s %6s %6s %6s %6s %7s\n' "$name" $points "$(awk '{ s += $1 } END { print s }' <<<"$points")"
done
echo

echo "== Ten other tracks (rings, ellipses, rectangles, triangles, two discs)"
"$tracks" --gtest_filter='*OtherTracks*' | sed -n 's/^track \(.*\): \([0-9]*\) points$/\1 \2/p' >"$work/tracks.txt"
awk '{ printf "  %-20s %5d %s\n", $1, $2, ($2 >= 500 ? "passed" : "failed"); n++; if ($2 >= 500) p++ }
     END { printf "passed at 500: %d of %d\n", p, n }' "$work/tracks.txt"
echo

echo "== Cost of the autopilot per frame, microseconds (stage: median / 99th percentile / worst)"
if [[ -x "$bench" ]]; then
    "$bench" --benchmark_filter=BM_AutopilotStage --benchmark_format=json 2>/dev/null |
        python3 -c "
import json, sys
for b in json.load(sys.stdin)['benchmarks']:
    f = [b[k + q + '_us'] for k in ('read_', 'pause_') for q in ('median', 'p99', 'max')]
    print('  stage %s: at the mouse read %6.1f / %6.1f / %7.1f    during the pause %6.1f / %6.1f / %7.1f'
          % (b['name'].split('/')[1], *f))
"
else
    echo "  (no benchmarks in $build: make bench builds them)"
fi
