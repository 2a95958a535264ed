#!/usr/bin/env bash
# How long `vorky --verify` takes for a full list of ten five-stage runs
# (driven by the autopilot, headless), beside its floor, `vorky --headless`
# quitting at once (the program's own start-up), and /bin/true, in
# alternating turns on one core; the ratio to the floor is taken round by
# round, as this machine's speed drifts. Prints the medians with the spread
# (the 10th and the 90th percentile); passes or fails nothing.
#
#   scripts/measure-verify.sh [BUILD-DIR] [RUNS] [CORE]   (default: build 50 2)
set -euo pipefail
export LC_ALL=C
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
runs="${2:-50}"
core="${3:-2}"
vorky="$build/app/vorky"
[[ -x "$vorky" ]] || { echo "build the program first: make build" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

# Ten games of five stages each, in one run of the program.
{
    for i in 0 1 2 3 4 5 6 7 8 9; do
        printf 'keys u%s\nkeys \\e\\e\\e\\e\\e\nkeys Kuski %s\\r\\e\n' $((i % 3 + 1)) "$i"
    done
    printf 'keys l\n'
} >games.txt
"$vorky" --headless --autopilot --input games.txt >/dev/null
printf 'keys l\n' >quit.txt
"$vorky" --verify | tee verify.txt
[[ $(grep -c ' verified$' verify.txt) == 10 ]] || { echo "not ten verified entries" >&2; exit 1; }
runs_bytes=$(cat Lista.runs/* | wc -c)
echo "the ten kept runs: $runs_bytes bytes"

declare -A times
commands=(verify start true)
for ((i = 0; i < runs; i++)); do
    for what in "${commands[@]}"; do
        case $what in
            verify) set -- "$vorky" --verify ;;
            start) set -- "$vorky" --headless --input quit.txt ;;
            true) set -- /bin/true ;;
        esac
        began=$EPOCHREALTIME
        taskset -c "$core" "$@" >/dev/null
        ended=$EPOCHREALTIME
        times[$what]+="$began $ended"$'\n'
    done
done
# "median (10%: a, 90%: b)" of the numbers on standard input.
spread() {
    sort -g | awk -v unit="$1" '{ t[NR] = $1 } END {
        printf "median %.2f%s (10%%: %.2f, 90%%: %.2f) of %d runs\n", t[int((NR + 1) / 2)], unit, t[int(NR * 0.1) + 1], t[int(NR * 0.9)], NR }'
}
milliseconds() { printf '%s' "${times[$1]}" | awk '{ printf "%.4f\n", ($2 - $1) * 1000 }'; }
for what in "${commands[@]}"; do
    printf '%-14s %s' "$what" "$(milliseconds "$what" | spread ' ms')"
    echo
done
printf '%-14s %s\n' "verify / start" "$(paste <(milliseconds verify) <(milliseconds start) | awk '{ printf "%.4f\n", $1 / $2 }' | spread x)"
