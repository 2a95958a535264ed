#!/usr/bin/env bash
# One step of the set-up, the build or the tests as one short line; the
# step's whole output goes to a log file, shown in part and named when the
# step fails.
#
#   scripts/step.sh [--tail N] LOG "What is being done" COMMAND...
# --tail N also shows the log's last N lines when the step succeeds.
set -uo pipefail
tail_ok=0
if [[ "${1:-}" == "--tail" ]]; then tail_ok="$2"; shift 2; fi
log="$1" what="$2"
shift 2
mkdir -p "$(dirname "$log")"
echo "$what"
"$@" >"$log" 2>&1
rc=$?
if [[ $rc -eq 0 ]]; then
    [[ $tail_ok -gt 0 ]] && grep -v '^$' "$log" | tail -n "$tail_ok" | sed 's/^/  /'
    exit 0
fi
tail -n 40 "$log" | sed 's/^/  /' >&2
echo "FAILED (exit code $rc): $what; the whole output is in $log" >&2
exit "$rc"
