#!/usr/bin/env bash
# Fuzzes the reading of "Lista.lst" for SECONDS seconds (default 60) with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer. The build and
# the corpus live in a temporary folder; after a crash it is kept and its
# path printed, with the input that crashed.
set -euo pipefail

seconds="${1:-60}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cxx="${CLANGXX:-clang++}"

if ! command -v "$cxx" >/dev/null; then
  echo "fuzz.sh: $cxx not found (scripts/setup.sh --test installs it)" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vorky-fuzz.XXXXXX")"
keep=0
trap '[[ $keep -eq 1 ]] || rm -rf "$work"' EXIT

"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root" "$root/tests/fuzz/lista_fuzz.cpp" "$root/scores/lista_file.cpp" \
  -o "$work/lista_fuzz"

# A few seeds in the file's own shape, so the fuzzer starts from real lists.
mkdir "$work/corpus" "$work/seeds"
printf '          Matti523\r\n    Pekka Pouta-12\r\n' >"$work/seeds/crlf"
printf '          Matti523\n          Liisa400\n\n' >"$work/seeds/lf"
printf 'Matti\r\n+32767\r\n\x1a          Liisa400\r\n' >"$work/seeds/eof"
printf '\0\x84\x94\xff      abcdef-32768\r\n\r\n' >"$work/seeds/bytes"

status=0
"$work/lista_fuzz" -max_total_time="$seconds" -max_len=2048 -timeout=10 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$work/seeds" \
  >"$work/log" 2>&1 || status=$?
tail -n 12 "$work/log"
if [[ $status -ne 0 ]]; then
  keep=1
  grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$work/log" >&2 || true
  echo "fuzz.sh: the fuzzer failed (exit $status); log and crashing input in $work" >&2
  exit 1
fi
