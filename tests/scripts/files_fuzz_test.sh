#!/usr/bin/env bash
# A short fuzzing run of the program's other readers of files from outside:
# the settings file, the share link's decoder and the kept runs' loader;
# fails on any crash or sanitizer report. (The argument, the program's path,
# is not needed.)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
exec "$root/scripts/fuzz.sh" 10 settings link kept_runs
