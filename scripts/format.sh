#!/usr/bin/env bash
# Formats the C++ sources (every .cpp and .h the repository tracks) in the
# style of .clang-format, with Debian's clang-format; with --check changes
# nothing, names each file that is not formatted and fails.
#
#   scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$format" >/dev/null; then
  echo "format.sh: $format not found (scripts/setup.sh --format installs it)" >&2
  exit 2
fi

# A clone has its list of files; a tree without one (an unpacked release)
# is searched.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
fi

if [[ "${1:-}" != "--check" ]]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "$(nproc)" "$format" -i
  exit 0
fi
unformatted=()
for f in "${files[@]}"; do
  "$format" --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [[ ${#unformatted[@]} -gt 0 ]]; then
  printf '  %s\n' "${unformatted[@]}" >&2
  echo "format.sh: ${#unformatted[@]} file(s) not formatted as .clang-format says; make format formats them" >&2
  exit 1
fi
echo "format.sh: all ${#files[@]} C++ files formatted"
