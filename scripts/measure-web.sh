#!/usr/bin/env bash
# The browser page's figures: its size, the time to the title screen, the
# idle title's CPU and a stage's pace, in headless Chromium (see
# measure-web.mjs). Builds the page and the native program first.
#
#   scripts/measure-web.sh [PROCESSOR-KEY]   (default 1)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
make -C "$root" --no-print-directory setup-test web build >/dev/null
node "$root/scripts/measure-web.mjs" "$root/build-web/site" "$root/build/app/vorky" "${1:-1}"
