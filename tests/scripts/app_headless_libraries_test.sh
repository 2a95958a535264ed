#!/usr/bin/env bash
# A headless game loads no SDL library: the window host is a module the
# program loads only when it opens a window. Nor libpng, loaded when a
# picture is written. A program whose module is
# missing or broken says so in one line and ends with exit code 2.
#
#   bash app_headless_libraries_test.sh PATH-TO-VORKY
set -euo pipefail
vorky="$(realpath "$1")"
module="$(dirname "$vorky")/vorky-window.so"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

printf 'keys l\n' >"$dir/quit.txt"

# What the dynamic loader loads, as it tells it.
loaded() { LD_DEBUG=libs "$@" 2>&1 >/dev/null | sed -n 's/.*calling init: //p'; }

libs="$(loaded "$vorky" --headless --input "$dir/quit.txt")"
[[ -n "$libs" ]] || fail "the loader told nothing of the libraries it loaded"
if grep -i sdl <<<"$libs"; then fail "a headless run loads SDL"; fi
# Nor libpng and zlib: they are loaded when a picture is written.
if grep -iE 'libpng|libz' <<<"$libs"; then fail "a headless run that writes no picture loads libpng"; fi
# A build without the window host has nothing more to check.
[[ -e "$module" ]] || { echo "ok (a build without the window host)"; exit 0; }
# The check can see SDL where it is: the module brings it.
# (ldd's whole answer is read first: grep -q ending the pipe early would
# make ldd fail under pipefail.)
grep -q libSDL2 <<<"$(ldd "$module")" || fail "the window module has no SDL to load: the check above proves nothing"

# Without its module the program cannot open a window: one line, exit 2.
cp "$vorky" "$dir/vorky"
set +e
err="$("$dir/vorky" --mute 2>&1 >/dev/null)"
code=$?
set -e
[[ $code -eq 2 ]] || fail "no module: exit code $code, expected 2"
[[ "$err" == "vorky: cannot load the window host vorky-window.so ("*"); --headless runs without one" ]] ||
    fail "no module: said '$err'"
[[ $(wc -l <<<"$err") -eq 1 ]] || fail "no module: more than one line: $err"

# A module that is not one: the same, with the loader's reason.
echo "not a module" >"$dir/vorky-window.so"
set +e
err="$("$dir/vorky" --mute 2>&1 >/dev/null)"
code=$?
set -e
[[ $code -eq 2 ]] || fail "broken module: exit code $code, expected 2"
[[ "$err" == "vorky: cannot load the window host vorky-window.so ("*"vorky-window.so"*"); --headless runs without one" ]] ||
    fail "broken module: said '$err'"
[[ $(wc -l <<<"$err") -eq 1 ]] || fail "broken module: more than one line: $err"

# The headless game still plays from the copy.
"$dir/vorky" --headless --input "$dir/quit.txt" >/dev/null || fail "the copy without its module does not play headless"
echo "ok"
