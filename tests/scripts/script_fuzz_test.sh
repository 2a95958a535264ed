#!/usr/bin/env bash
# A short fuzzing run of the headless host's input-file parser; fails on any
# crash, broken invariant or sanitizer report. (The argument, the program's
# path, is not needed.)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
exec "$root/scripts/fuzz.sh" 20 script
