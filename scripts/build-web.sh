#!/usr/bin/env bash
# Builds the browser's page with Debian's Emscripten into BUILD-DIR/site:
# index.html, vorky.js and vorky.wasm. The fonts come from the native font
# generator FONTGEN (the native build's tools/vorky_fontgen).
#
#   scripts/build-web.sh BUILD-DIR FONTGEN [JOBS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
web="$(realpath -m "$1")"
fontgen="$(realpath -m "$2")"
jobs="${3:-$(nproc)}"

command -v emcmake >/dev/null || { echo "build-web: emscripten is missing (scripts/setup.sh --web installs it)" >&2; exit 2; }
[[ -x "$fontgen" ]] || { echo "build-web: no font generator at $fontgen" >&2; exit 2; }

if [[ ! -f "$web/CMakeCache.txt" ]]; then
  emcmake cmake -S "$root" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DVORKY_SDL=OFF -DVORKY_TESTS=OFF -DVORKY_BENCH=OFF -DVORKY_FONTGEN="$fontgen" >/dev/null
fi
cmake --build "$web" -j "$jobs"
