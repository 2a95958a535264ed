#!/usr/bin/env bash
# The browser page's figures: its size, the time to the title screen beside
# its floor, the idle title's CPU and a stage's pace, in headless Chromium
# (see measure-web.mjs). Builds the page, its floor (tools/page_floor) and
# the native program first; Chromium runs on CORES, the measuring script on
# the core after them.
#
#   scripts/measure-web.sh [PROCESSOR-KEY [CORES]]   (default: 1 2,3)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cores="${2:-2,3}"
make -C "$root" --no-print-directory setup-test web build >/dev/null
cmake --build "$root/build-web" --target vorky_page_floor >/dev/null
script_core=$(( ${cores##*[,-]} + 1 ))
taskset -c "$script_core" node "$root/scripts/measure-web.mjs" "$root/build-web/site" "$root/build-web/floor" \
    "$root/build/app/vorky" "${1:-1}" "$cores"
