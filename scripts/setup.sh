#!/usr/bin/env bash
# Installs the Debian packages the build needs (and, with --test, what the
# tests need too; with --deb, what makes the Debian package), only those that
# are missing. Uses sudo when not root. Prints one line; the package
# manager's output goes to $VORKY_LOG_DIR/setup.log (build/logs/), named
# when it fails.
set -euo pipefail

packages=(cmake ninja-build g++ make pkg-config zlib1g-dev libpng-dev
          libsdl2-dev console-setup-linux)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
             xvfb xauth xdotool imagemagick openbox wmctrl x11-utils)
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
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
log="${VORKY_LOG_DIR:-build/logs}/setup.log"
mkdir -p "$(dirname "$log")"
echo "Installing Debian packages: ${missing[*]}"
if ! { "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq &&
       DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
         --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  tail -n 20 "$log" | sed 's/^/  /' >&2
  echo "FAILED: installing the Debian packages; the whole output is in $log" >&2
  exit 1
fi
