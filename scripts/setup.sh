#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing KELMOR need,
# when any of them is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config  # compiler and build
  libsdl2-dev                       # the desktop window
  libpng-dev                        # PNG snapshots and screenshots
  console-data                      # the 8x8 console font the glyphs come from
  libgtest-dev libgmock-dev         # unit tests
  libbenchmark-dev                  # benchmarks
  xvfb xauth xdotool x11-apps imagemagick  # the window test under a virtual display
  emscripten node-acorn             # the browser build (scripts/build-web.sh)
  chromium                          # the page tests, headless (scripts/ci-web.sh)
)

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
