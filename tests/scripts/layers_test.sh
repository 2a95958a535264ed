#!/usr/bin/env bash
# The layers' include rules (scripts/check-includes.sh): the sources follow
# them, and a tree that breaks them is caught, each forbidden arrow by name;
# so is a file of ours opened outside platform/files.h.
#
#   bash layers_test.sh [PATH-TO-VORKY]     (the program is not used)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$root/scripts/check-includes.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$check" "$root" || fail "the sources cross a forbidden arrow (above)"

tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
put() { mkdir -p "$tree/$(dirname "$1")"; printf '%s\n' "${@:2}" >"$tree/$1"; }
# Allowed: each of these follows an arrow.
put app/app.cpp '#include "platform/sdl/sdl_host.h"' '#include "platform/web/web_host.h"' '#include "game/vorky.h"'
put game/peli.cpp '#include "game/vorky.h"' '#include "platform/surface.h"' '#include <vector>'
put autopilot/driver.cpp '#include "game/rules.h"' '#include "platform/surface.h"'
put platform/record/recorder.cpp '#include "platform/headless/script.h"' '#include "platform/host.h"'
put platform/web/web_host.cpp '#include <emscripten.h>' '#include "platform/shared/pacer.h"'
put platform/sdl/window_host.h '#include <SDL.h>' '#include "platform/shared/key_queue.h"'
put tests/sdl_host_test.cpp '#include "platform/sdl/window_host.h"' '#include <SDL.h>'
"$check" "$tree" >/dev/null || fail "the allowed includes are refused: $("$check" "$tree")"

# Forbidden, one of each kind.
put game/stages.cpp '#include "platform/sdl/sdl_host.h"'
put grafiikka/grafiikka.cpp '#include "game/vorky.h"'
put platform/headless/headless_host.cpp '#include "platform/sdl/window_host.h"'
put autopilot/autopilot.cpp '#include "platform/headless/script.h"'
put scores/lista.cpp '#include <SDL.h>'
put platform/surface.cpp '#include <emscripten/html5.h>'
# What the hosts share is not the game's to see, nor its player's, nor the machine's.
put autopilot/car_sight.cpp '#include "platform/shared/picture.h"'
put game/menu.cpp '#include "platform/shared/pacer.h"'
put scores/lista_file.cpp '#include "platform/shared/quote.h"'
put platform/console.cpp '#include "platform/shared/game_clock.h"'
# A file of ours opened outside the one unit for them; a method named open is no file.
put scores/kept_runs.cpp '    std::ifstream in(path, std::ios::binary);'
put app/settings.cpp '    const int fd = ::open(temp.c_str(), O_WRONLY);'
put platform/sdl/window_pads.cpp 'void WindowPads::open(int device_index) {'
set +e
said="$("$check" "$tree")"
code=$?
set -e
[[ $code -ne 0 ]] || fail "a tree with forbidden includes passes"
expected="autopilot/autopilot.cpp:1: autopilot/ may not include platform/headless/script.h (platform/headless)
autopilot/car_sight.cpp:1: autopilot/ may not include platform/shared/picture.h (platform/shared)
game/menu.cpp:1: game/ may not include platform/shared/pacer.h (platform/shared)
game/stages.cpp:1: game/ may not include platform/sdl/sdl_host.h (platform/sdl)
grafiikka/grafiikka.cpp:1: grafiikka/ may not include game/vorky.h (game)
platform/console.cpp:1: platform/ may not include platform/shared/game_clock.h (platform/shared)
platform/headless/headless_host.cpp:1: platform/headless/ may not include platform/sdl/window_host.h (platform/sdl)
platform/surface.cpp:1: platform/ may not include emscripten/html5.h (emscripten)
scores/lista.cpp:1: scores/ may not include SDL.h (sdl)
scores/lista_file.cpp:1: scores/ may not include platform/shared/quote.h (platform/shared)
app/settings.cpp:1: opens a file itself; the program's files are opened through platform/files.h
scores/kept_runs.cpp:1: opens a file itself; the program's files are opened through platform/files.h"
[[ "$said" == "$expected" ]] || fail "the forbidden includes told as:
$said
instead of:
$expected"
echo ok
