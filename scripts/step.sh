#!/usr/bin/env bash
# One step of the set-up, the build or the tests as one short line; the
# step's whole output goes to a log file, shown in part and named when the
# step fails.
#
#   scripts/step.sh [--show REGEX] LOG "What is being done" COMMAND...
# --show also shows the log's lines that match REGEX (grep -E) when the step
# succeeds, unindented (a test runner's closing line stays as it printed it).
set -uo pipefail
show=""
if [[ "${1:-}" == "--show" ]]; then show="$2"; shift 2; fi
log="$1" what="$2"
shift 2
mkdir -p "$(dirname "$log")"
echo "$what"
"$@" >"$log" 2>&1
rc=$?
if [[ $rc -eq 0 ]]; then
    if [[ -n "$show" ]]; then grep -E -- "$show" "$log" | sed 's/^[[:space:]]*//'; fi
    exit 0
fi
tail -n 40 "$log" | sed 's/^/  /' >&2
echo "FAILED (exit code $rc): $what; the whole output is in $log" >&2
exit "$rc"
