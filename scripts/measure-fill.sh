#!/usr/bin/env bash
# FLOODFILL beside its floor, a memset of as many bytes as the fill paints,
# from the benchmarks in tests/bench/fill_bench.cpp: each fill and its memset
# run in turn (fill, memset, fill, memset ...) on one pinned core, and the
# ratio is taken pair by pair, as this machine's speed drifts from second to
# second. Prints the median with the lowest and highest of each; passes or
# fails nothing.
#
#   scripts/measure-fill.sh [BUILD-DIR] [PAIRS] [CORE]   (default: build 11 2)
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
pairs="${2:-11}"
core="${3:-2}"
bench="$build/tests/bench/vorky_bench"
[[ -x "$bench" ]] || { echo "build the benchmarks first: make bench" >&2; exit 2; }

# One benchmark's time per iteration in microseconds, from one short run.
time_us() {
    taskset -c "$core" "$bench" --benchmark_filter="^$1\$" --benchmark_min_time=0.05 \
        --benchmark_format=csv 2>/dev/null |
        awk -F, -v name="\"$1\"" '$1 == name {
            t = $3; u = $5; gsub(/"/, "", u)
            if (u == "ns") t /= 1000; else if (u == "ms") t *= 1000
            printf "%.4f\n", t }'
}

# "median (lowest-highest)" of the numbers on standard input.
spread() {
    sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.3f (%.3f-%.3f)", m, v[1], v[NR] }'
}

# Each fill beside a memset of as many bytes in one piece; a track's fills
# also beside a memset of each run they paint, which is what painting costs
# before anything is looked at.
fills=(BM_FillScreen/1 BM_FillScreen/7 BM_FillCarMarked)
for stage in 1 2 3 4 5; do fills+=("BM_FillTrack/$stage" "BM_FillTrack/$stage:BM_FillTrackRunsMemset/$stage"); done
printf "%-44s %-26s %-24s %s\n" "fill : its floor" "fill, us" "floor, us" "fill / floor"
for pair in "${fills[@]}"; do
    fill="${pair%%:*}"
    floor="${fill%%/*}Memset${fill#"${fill%%/*}"}"
    [[ "$pair" == *:* ]] && floor="${pair#*:}"
    a=() b=() r=()
    for ((i = 0; i < pairs; i++)); do
        ta=$(time_us "$fill")
        tb=$(time_us "$floor")
        a+=("$ta") b+=("$tb") r+=("$(awk -v a="$ta" -v b="$tb" 'BEGIN { printf "%.4f", a / b }')")
    done
    printf "%-44s %-26s %-24s %s\n" "${fill#BM_} : ${floor#BM_}" "$(printf '%s\n' "${a[@]}" | spread)" \
        "$(printf '%s\n' "${b[@]}" | spread)" "$(printf '%s\n' "${r[@]}" | spread)"
done
