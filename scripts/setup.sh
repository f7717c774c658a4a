#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing KELMOR need,
# when any of them is missing, and the further packages given as arguments
# (the browser build and its tests name theirs).
# usage: scripts/setup.sh [PACKAGE...]
set -euo pipefail

packages=(
  build-essential cmake pkg-config  # compiler and build
  libsdl2-dev                       # the desktop window
  libpng-dev                        # PNG snapshots and screenshots
  libimagequant-dev                 # kelmor-bsv: PNG colours onto the display palette
  libgif-dev                        # the time-lapse GIF
  python3-pil gifsicle              # the time-lapse's tests and its size benchmark
  help2man                          # the man pages, made from --help at build time
  desktop-file-utils                # desktop-file-validate for the menu entry's test
  dpkg-dev                          # dpkg-shlibdeps: the .deb's runtime dependencies
  man-db groff-base                 # man -l, the man pages' test
  console-data                      # the 8x8 console font the glyphs come from
  libgtest-dev libgmock-dev         # unit tests
  libbenchmark-dev                  # benchmarks
  xvfb xauth xdotool x11-apps imagemagick  # the window test under a virtual display
  x11-utils                         # xprop: the window test reads the window's icon
  libx11-dev                        # the pointer-to-screen latency probe of the benchmarks
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
