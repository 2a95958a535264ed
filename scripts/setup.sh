#!/usr/bin/env bash
# Installs the Debian packages the build needs (and, with --test, what the
# tests need too), only those that are missing. Uses sudo when not root.
set -euo pipefail

packages=(cmake ninja-build g++ make pkg-config zlib1g-dev libpng-dev
          libsdl2-dev console-setup-linux)
if [[ "${1:-}" == "--test" ]]; then
  packages+=(googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
             xvfb xauth xdotool imagemagick openbox wmctrl x11-utils)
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
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
