#!/usr/bin/env bash
# Builds the browser's page with Debian's Emscripten into BUILD-DIR/site:
# index.html, vorky.js and vorky.wasm. The fonts come from the native font
# generator, which the native build in NATIVE-BUILD-DIR makes first.
#
#   scripts/build-web.sh [BUILD-DIR] [NATIVE-BUILD-DIR] [JOBS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
web="$(realpath -m "${1:-$root/build-web}")"
native="$(realpath -m "${2:-$root/build}")"
jobs="${3:-$(nproc)}"

command -v emcmake >/dev/null || { echo "build-web: emscripten is missing (scripts/setup.sh --web installs it)" >&2; exit 2; }
# Debian's Emscripten finds its optimizer's parser (node-acorn) only here.
export NODE_PATH=/usr/share/nodejs

if [[ ! -x "$native/tools/vorky_fontgen" ]]; then
  cmake -S "$root" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$native" -j "$jobs" --target vorky_fontgen >/dev/null

if [[ ! -f "$web/CMakeCache.txt" ]]; then
  emcmake cmake -S "$root" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DVORKY_SDL=OFF -DVORKY_TESTS=OFF -DVORKY_BENCH=OFF \
    -DVORKY_FONTGEN="$native/tools/vorky_fontgen" >/dev/null
fi
cmake --build "$web" -j "$jobs"
ls -l "$web/site"
