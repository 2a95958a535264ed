#!/usr/bin/env bash
# The benchmarks in CSV: the format takes the counters of its header from
# the first benchmark it reports and stops the program at a counter that
# was not there, so every run of a family must report the same counters,
# and so must the families whose names begin with another's (BM_FillScreen
# and BM_FillScreenMemset, run together as ^BM_FillScreen). Each such group
# is run once, one iteration a benchmark.
#
#   tests/bench/bench_csv_test.sh VORKY_BENCH
set -euo pipefail
bench="$1"
families=$("$bench" --benchmark_list_tests | sed 's|/.*||' | sort -u)
[[ -n "$families" ]] || { echo "no benchmarks listed" >&2; exit 1; }
failed=0
for family in $families; do
    if ! out=$("$bench" --benchmark_filter="^$family" --benchmark_format=csv --benchmark_min_time=0 2>&1); then
        echo "^$family in CSV failed: $(tail -n1 <<<"$out")" >&2
        failed=1
    elif ! grep -q "^\"$family" <<<"$out"; then
        echo "^$family in CSV printed no row for it" >&2
        failed=1
    fi
done
exit "$failed"
