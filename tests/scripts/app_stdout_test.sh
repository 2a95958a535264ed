#!/usr/bin/env bash
# What the program writes on standard output is its result: when it cannot
# be written (a full disk, a closed stdout), the program says so in one line
# and ends with exit code 74, whatever it was asked for.
#
#   bash app_stdout_test.sh PATH-TO-VORKY
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/headless.bash"

printf 'keys t\\e\nkeys l\n' > game.txt
printf '          Aaaa25\r\n' > Lista.lst
printf 'format 2\nlist 0\nkeys u1\nend\n' > rec.txt

# how: the redirection of stdout, as the shell writes it; then the command.
check() {
    local how="$1" expected="$2"
    shift 2
    local code=0
    eval "\"\$vorky\" \"\$@\" $how" 2> err.txt || code=$?
    [[ "$code" == 74 ]] || fail "$* $how: exit code $code, expected 74 ($(cat err.txt))"
    [[ "$(wc -l < err.txt)" == 1 ]] || fail "$* $how: not one line on stderr: $(cat err.txt)"
    grep -q "^vorky: cannot write $expected: " err.txt || fail "$* $how: $(cat err.txt)"
}
for how in '>/dev/full' '1>&-'; do
    check "$how" 'to standard output' --help
    check "$how" 'to standard output' --version
    check "$how" 'to standard output' --share-link rec.txt
    check "$how" 'to standard output' --verify
    check "$how" 'the transcript' --headless --input game.txt
done
echo "standard output not written: ok"
