#!/usr/bin/env bash
# How long a headless run that quits at once takes, from start to end: the
# median of many runs of `keys l`, beside the same figure for /bin/true (the
# cost of starting any program from this shell). Prints figures; passes or
# fails nothing.
#
#   scripts/measure-headless-start.sh [BUILD-DIR] [RUNS]   (default: build 200)
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
runs="${2:-200}"
vorky="$build/app/vorky"
[[ -x "$vorky" ]] || { echo "build the program first: make build" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'keys l\n' >"$work/quit.txt"
cd "$work"

# The median, in milliseconds, of the wall time of a command run $runs times.
median_ms() {
    local times=() i began ended
    for ((i = 0; i < runs; i++)); do
        began=$EPOCHREALTIME
        "$@" >/dev/null
        ended=$EPOCHREALTIME
        times+=("$began $ended")
    done
    printf '%s\n' "${times[@]}" | awk '{ printf "%.3f\n", ($2 - $1) * 1000 }' | sort -n |
        awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

"$vorky" --headless --input quit.txt >/dev/null  # warm the file cache
echo "headless 'keys l'  $(median_ms "$vorky" --headless --input quit.txt) ms median of $runs runs"
echo "/bin/true          $(median_ms /bin/true) ms median of $runs runs"
echo "libraries loaded   $(LD_DEBUG=libs "$vorky" --headless --input quit.txt 2>&1 >/dev/null | grep -c 'calling init:')"
