#!/usr/bin/env bash
# Fuzzes what the program reads from outside with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, SECONDS seconds (default
# 60) for each target: "lista" (reading "Lista.lst"), "script" (the
# headless host's input file), "settings" (vorky.conf and its write-back),
# "link" (the share link's decoder) and "kept_runs" (the kept runs' loader
# and save); all unless targets are named.
#
#   scripts/fuzz.sh [SECONDS [TARGET...]]
#
# The builds and the corpora live in a temporary folder; after a crash it is
# kept and its path printed, with the input that crashed.
set -euo pipefail

seconds="${1:-60}"
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(lista script settings link kept_runs)
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cxx="${CLANGXX:-clang++}"

if ! command -v "$cxx" >/dev/null; then
  echo "fuzz.sh: $cxx not found (scripts/setup.sh --test installs it)" >&2
  exit 2
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vorky-fuzz.XXXXXX")"
keep=0
trap '[[ $keep -eq 1 ]] || rm -rf "$work"' EXIT

# The sources of each target, and a few seeds in the file's own shape, so
# the fuzzer starts from real input.
seed() { printf "$2" >"$work/$target/seeds/$1"; }
prepare() {
  mkdir -p "$work/$target/corpus" "$work/$target/seeds"
  case "$target" in
    lista)
      sources=("$root/tests/fuzz/lista_fuzz.cpp" "$root/scores/lista_file.cpp" "$root/scores/lista_merge.cpp"
               "$root/platform/files.cpp" "$root/platform/file_replace.cpp" "$root/platform/text_out.cpp")
      seed crlf '          Matti523\r\n    Pekka Pouta-12\r\n'
      seed lf '          Matti523\n          Liisa400\n\n'
      seed eof 'Matti\r\n+32767\r\n\x1a          Liisa400\r\n'
      seed bytes '\0\x84\x94\xff      abcdef-32768\r\n\r\n'
      ;;
    script)
      sources=("$root/tests/fuzz/script_fuzz.cpp" "$root/platform/headless/script.cpp"
               "$root/platform/cp437.cpp" "$root/platform/shared/quote.cpp" "$root/platform/text_out.cpp")
      cp "$root"/docs/examples/*.txt "$work/$target/seeds/"
      seed keys '# a game\nkeys u2\nkeys \\e\\x84\\\\\\s\nkeys P\xc3\xa4ivi\\r\nkey esc f1 ctrl-c alt-x\n'
      seed mouse 'mouse 3 -5 7 x12\nmouse 1 0 0 *2\nmouse none\ngraphics fail\nbreak\nclose\n'
      seed bad 'keys \\q\nbreak now\nke\0ys\n\x1b[2J\n'
      ;;
    settings)
      sources=("$root/tests/fuzz/settings_fuzz.cpp" "$root/app/settings.cpp" "$root/app/options.cpp"
               "$root/platform/shared/quote.cpp" "$root/platform/shared/steering.cpp" "$root/platform/cp437.cpp"
               "$root/platform/files.cpp" "$root/platform/file_replace.cpp" "$root/platform/text_out.cpp")
      seed mine '# Vorky as I like it\nscale = 2   \n\nfullscreen=no\nmute = yes\r\nghost = rec.txt\n'
      seed controls 'steer-keys = a,d\npad-buttons = A, b\nsticky-buttons = yes\nlook = crt\nsteer-keys = ,\n'
      seed bad 'loudness = 11\nscale = big\nno equals\n= 3\n\x1b]0;x\x07 = 1\n'
      ;;
    link)
      sources=("$root/tests/fuzz/link_fuzz.cpp" "$root/app/share_link.cpp" "$root/platform/shared/library.cpp"
               "$root/platform/files.cpp" "$root/platform/file_replace.cpp" "$root/platform/text_out.cpp")
      libs=(-ldl)
      seed fragment '#run=eNpLyUxRKM7PSQEADkkDTA'
      seed link 'https://example.org/vorky/#run=eNrLSM3JyVcozy_KSQEAGgQEXQ'
      seed bad '#run=*AAAA\n#run=eNo'
      ;;
    kept_runs)
      sources=("$root/tests/fuzz/kept_runs_fuzz.cpp" "$root/scores/kept_runs.cpp" "$root/scores/lista_file.cpp"
               "$root/platform/files.cpp" "$root/platform/file_replace.cpp" "$root/platform/text_out.cpp")
      matti='run_523_4d61747469_0123456789abcdef.txt'
      seed two "          Matti523\\r\\n          Liisa400\\r\\n\\0$matti\\tkeys u1\\nrun_400_4c69697361_00.txt\\tkeys u2\\n"
      seed moved "          Matti99\\r\\n\\0$matti\\tkeys u1\\n.run_1_41_00.txt.1.2.tmp\\tcut\\nnotes.txt\\tnot a run\\n"
      ;;
    *)
      echo "fuzz.sh: no target '$target' (lista, script, settings, link, kept_runs)" >&2
      exit 2
      ;;
  esac
}

for target in "${targets[@]}"; do
  libs=()
  prepare
  "$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
    -I"$root" "${sources[@]}" "${libs[@]}" -o "$work/$target/fuzz"
  status=0
  "$work/$target/fuzz" -max_total_time="$seconds" -max_len=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$work/$target/" "$work/$target/corpus" "$work/$target/seeds" \
    >"$work/$target/log" 2>&1 || status=$?
  echo "== $target"
  tail -n 12 "$work/$target/log"
  if [[ $status -ne 0 ]]; then
    keep=1
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$work/$target/log" >&2 || true
    echo "fuzz.sh: the $target fuzzer failed (exit $status); log and crashing input in $work/$target" >&2
    exit 1
  fi
done
