#!/usr/bin/env bash
# The browser's figures (size, start-up, idle CPU, a stage's pace); builds
# the page and the native program first.  scripts/measure-web.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
make -C "$root" --no-print-directory web build >/dev/null
scripts_dir="$root/scripts"
node "$scripts_dir/measure-web.mjs" "$root/build-web/site" "$root/build/app/vorky"
