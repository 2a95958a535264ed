#!/usr/bin/env bash
# How long a headless run that quits at once takes, from start to end, beside
# /bin/true (the cost of starting any program) and a bare C++ program linked
# as this one is (libstdc++, libm, libgcc_s, the same hardening): the three
# run in turn on one pinned core, and the ratios are taken round by round,
# as this machine's speed drifts. Prints the median with the lowest and
# highest; passes or fails nothing.
#
#   scripts/measure-headless-start.sh [BUILD-DIR] [ROUNDS] [CORE]   (default: build 200 2)
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
rounds="${2:-200}"
core="${3:-2}"
vorky="$build/app/vorky"
[[ -x "$vorky" ]] || { echo "build the program first: make build" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'keys l\n' >"$work/quit.txt"
printf '#include <string>\nint main(int argc, char** argv) { return std::string(argv[0]).empty() && argc > 9; }\n' \
    >"$work/bare.cpp"
"${CXX:-g++}" -O2 -Wl,-z,relro -Wl,-z,now "$work/bare.cpp" -o "$work/bare"
cd "$work"

# The wall time of one run in milliseconds, the command's output thrown away.
once() {
    local began=$EPOCHREALTIME
    "$@" >/dev/null
    local ended=$EPOCHREALTIME
    awk -v a="$began" -v b="$ended" 'BEGIN { printf "%.4f\n", (b - a) * 1000 }'
}

# "median (lowest-highest)" of the numbers on standard input.
spread() {
    sort -g | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.3f (%.3f-%.3f)", m, v[1], v[NR] }'
}

export -f once
run=(taskset -c "$core" bash -c 'once "$@"' once)
"$vorky" --headless --input quit.txt >/dev/null  # warm the file cache
: >v.txt; : >t.txt; : >b.txt; : >vt.txt; : >vb.txt
for ((i = 0; i < rounds; i++)); do
    v=$("${run[@]}" "$vorky" --headless --input quit.txt)
    t=$("${run[@]}" /bin/true)
    b=$("${run[@]}" ./bare)
    echo "$v" >>v.txt; echo "$t" >>t.txt; echo "$b" >>b.txt
    awk -v v="$v" -v t="$t" -v b="$b" 'BEGIN { printf "%.4f\n", v / t >> "vt.txt"; printf "%.4f\n", v / b >> "vb.txt" }'
done
echo "on core $core, $rounds rounds; milliseconds, median (lowest-highest)"
echo "headless 'keys l'      $(spread <v.txt)"
echo "/bin/true              $(spread <t.txt)"
echo "bare C++ program       $(spread <b.txt)"
echo "keys l / /bin/true     $(spread <vt.txt)"
echo "keys l / bare C++      $(spread <vb.txt)"
echo "libraries loaded       $(LD_DEBUG=libs "$vorky" --headless --input quit.txt 2>&1 >/dev/null | grep -c 'calling init:')"
