#!/usr/bin/env bash
# How fast the game runs with nothing to wait for: plays recordings with
# --timedemo (the headless host at full speed, no transcript) and reports
# frames per second, the best of several runs. The recordings are the
# five-stage example and a game of some 30,000 frames (stage 1 circled for
# 29,976 frames). Start-up is outside the timed part. Prints figures;
# passes or fails nothing.
#
#   scripts/timedemo.sh [BUILD-DIR] [RUNS]   (default: build 5)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "${1:-$root/build}")"
runs="${2:-5}"
vorky="$build/app/vorky"
[[ -x "$vorky" ]] || { echo "build the program first: make build" >&2; exit 2; }
work="$(mktemp -d "${TMPDIR:-/tmp}/vorky-timedemo.XXXXXX")"
trap 'rm -rf "$work"' EXIT

printf '%s\n' '# Stage 1 circled for 29,976 frames, then straight into the verge; stage 2' \
    '# straight into the verge; the name, the list, quit.' \
    'keys u1' 'mouse 1 0 0 x29976' 'mouse 0 0 0 x25' 'keys \e\e' 'keys Timedemo\r\e' 'keys l' >"$work/long.txt"

for recording in "$root/docs/examples/five-stages.txt" "$work/long.txt"; do
    for _ in $(seq 1 "$runs"); do
        (cd "$work" && "$vorky" --timedemo "$recording" 2>&1 >/dev/null) || true
    done | awk -v name="$(basename "$recording")" '
        / frames\/s$/ { if ($5 + 0 > best) { best = $5 + 0; line = $0 } }
        END { printf "%-18s %s\n", name, line ? line : "(no figure: the recording did not play)" }'
done
