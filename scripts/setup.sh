#!/usr/bin/env bash
# Installs the Debian packages the build needs (and, with --test, what the
# tests need too; with --deb, what makes the Debian package; with --web, what
# builds the browser's page; with --format, only the formatter), only those
# that are missing, with --web and --test the page's minifier, terser, and
# with --test the browser test's puppeteer-core and axe-core from npm. Uses sudo when not root. Prints
# one line; the package manager's output goes to $VORKY_LOG_DIR/setup.log
# (build/logs/), named when it fails.
set -euo pipefail

packages=(cmake ninja-build g++ make pkg-config zlib1g-dev libpng-dev
          libsdl2-dev console-setup-linux)
web=(emscripten node-acorn chromium nodejs npm cmark-gfm brotli)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
             xvfb xauth xdotool imagemagick openbox wmctrl x11-utils
             sway grim wtype jq "${web[@]}")
fi
if [[ "${1:-}" == "--web" ]]; then
  packages+=("${web[@]}")
fi
# make format and its check need only the formatter.
if [[ "${1:-}" == "--format" ]]; then
  packages=(clang-format)
fi
# The install test checks the menu entry, the metainfo, the manual page and
# the package.
if [[ "${1:-}" == "--test" ]]; then
  packages+=(desktop-file-utils appstream groff man-db lintian)
fi
if [[ "${1:-}" == "--test" || "${1:-}" == "--deb" ]]; then
  packages+=(dpkg-dev file)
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
log="${VORKY_LOG_DIR:-build/logs}/setup.log"
if [[ ${#missing[@]} -gt 0 ]]; then
  mkdir -p "$(dirname "$log")"
  echo "Installing Debian packages: ${missing[*]}"
  if ! { "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq &&
         DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
           --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    tail -n 20 "$log" | sed 's/^/  /' >&2
    echo "FAILED: installing the Debian packages; the whole output is in $log" >&2
    exit 1
  fi
fi

# What npm brings, at the versions a folder's lock file pins, into that
# folder's node_modules: once, and again when the lock file changes.
npm_install() {
  local folder what="$2"
  folder="$(cd "$(dirname "${BASH_SOURCE[0]}")/../$1" && pwd)"
  if [[ ! -f "$folder/node_modules/.package-lock.json" ||
        "$folder/package-lock.json" -nt "$folder/node_modules/.package-lock.json" ]]; then
    mkdir -p "$(dirname "$log")"
    echo "Installing $what from npm into $1"
    if ! (cd "$folder" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund) >"$log" 2>&1; then
      tail -n 20 "$log" | sed 's/^/  /' >&2
      echo "FAILED: installing $what; the whole output is in $log" >&2
      exit 1
    fi
  fi
}
# The page's minifier; the browser test's driver, puppeteer-core, and its
# accessibility check, axe-core. puppeteer-core drives Debian's Chromium and
# downloads no browser of its own.
if [[ "${1:-}" == "--test" || "${1:-}" == "--web" ]]; then
  npm_install tools/minify terser
fi
if [[ "${1:-}" == "--test" ]]; then
  npm_install tests/web "puppeteer-core and axe-core"
fi
