#!/usr/bin/env bash
# Installs the Debian packages the build needs (with --web, what the browser's
# page needs; with --test, what the tests need too), only those that are
# missing. Uses sudo when not root.
set -euo pipefail

packages=(cmake ninja-build g++ make pkg-config zlib1g-dev libpng-dev
          libsdl2-dev console-setup-linux)
web=(emscripten node-acorn chromium nodejs npm)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
             xvfb xauth xdotool imagemagick openbox wmctrl x11-utils "${web[@]}")
elif [[ "${1:-}" == "--web" ]]; then
  packages+=("${web[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  # Node's own packages for Debian bring npm inside nodejs.
  if [[ "$p" == npm ]] && command -v npm >/dev/null; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser test's driver, puppeteer-core, from npm at the version the lock
# file pins; it drives Debian's Chromium and downloads no browser of its own.
if [[ "${1:-}" == "--test" ]]; then
  web_tests="$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/web" && pwd)"
  if [[ ! -f "$web_tests/node_modules/.package-lock.json" || "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]]; then
    echo "Installing puppeteer-core in tests/web"
    (cd "$web_tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
