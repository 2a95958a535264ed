#!/usr/bin/env bash
# FLOODFILL beside its floor, a memset of as many bytes as the fill paints,
# in one run on one pinned core (BM_PairedFill in tests/bench): each fill
# and its memset in turn, round after round, the ratio taken round by round
# as this machine's speed drifts from second to second; once with each set
# of lanes the machine has (base: SSE2 or plain words; avx2; avx512), the
# widest being the one the program uses. Prints the medians with the 25th
# and 75th percentiles; passes or fails nothing.
#
#   scripts/measure-fill.sh [BUILD-DIR] [SECONDS] [CORE]   (default: build 0.5 2)
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
seconds="${2:-0.5}"
core="${3:-2}"
bench="$build/tests/bench/vorky_bench"
[[ -x "$bench" ]] || { echo "build the benchmarks first: make bench" >&2; exit 2; }

taskset -c "$core" "$bench" --benchmark_filter='^BM_PairedFill/' --benchmark_min_time="$seconds" \
    --benchmark_format=csv 2>/dev/null | python3 -c '
import csv, sys
rows = list(csv.DictReader(sys.stdin))
if not rows:
    sys.exit("measure-fill: the benchmark printed nothing")
def spread(row, name, digits):
    f = lambda key: float(row[key])
    return "%.*f (%.*f-%.*f)" % (digits, f(name), digits, f(name + "_p25"), digits, f(name + "_p75"))
print("%-14s %-7s %8s  %-24s %-24s %s" % ("fill", "lanes", "bytes", "fill, us", "memset, us", "fill / memset"))
for row in rows:
    _, case, lanes = row["name"].split("/")[:3]
    print("%-14s %-7s %8d  %-24s %-24s %s" % (case, lanes, float(row["bytes"]), spread(row, "fill_us", 3),
          spread(row, "floor_us", 4), spread(row, "ratio", 2)))
'
