#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs what building Karvosel needs (Debian packages), when missing.
#   scripts/setup.sh          what the game needs
#   scripts/setup.sh --tests  also what the tests need (the page's included)
#   scripts/setup.sh --web    also what the page needs (and its benchmark)
set -euo pipefail

packages=(cmake g++ make libpng-dev libsdl2-dev libx11-dev libcli11-dev)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(libgtest-dev libgmock-dev xvfb xdotool x11-apps x11-utils openbox imagemagick netpbm sox strace clang libclang-rt-14-dev libbenchmark-dev valgrind clang-format clang-tidy)
fi
if [[ "${1:-}" == "--tests" || "${1:-}" == "--web" ]]; then
  # The page: its build (its icon made with icotool), the browser and node
  # that its tests drive, and nasm and zip for the small DOS program that
  # its benchmark runs in js-dos beside it.
  packages+=(emscripten icoutils chromium nodejs nasm zip)
  command -v npm >/dev/null || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null; then sudo=(sudo); else
    echo "Please install these Debian packages first: ${missing[*]}" >&2
    exit 1
  fi
else
  sudo=()
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
