#!/usr/bin/env bash
# A headless transcript sent to a full disk is not a success: one line on
# stderr and exit code 74.
#
#   bash headless_full_disk_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'keys l\n' > input.txt
code=0
"$vorky" --headless --input input.txt > /dev/full 2> err.txt || code=$?
[[ "$code" == 74 ]] || { echo "FAIL: exit code $code, expected 74" >&2; exit 1; }
[[ "$(cat err.txt)" == "vorky: cannot write the transcript: No space left on device" ]] ||
    { echo "FAIL: stderr: $(cat err.txt)" >&2; exit 1; }
echo "headless full disk: ok"
