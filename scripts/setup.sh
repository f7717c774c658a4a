#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing KELMOR need,
# when any of them is missing, and the further packages given as arguments
# (the browser build and its tests name theirs). When another apt or dpkg
# holds the package lock (an update running on a freshly started desktop),
# waits for it up to APT_LOCK_WAIT seconds (600). A package that is unpacked
# but not configured is configured, not reported as missing.
# usage: scripts/setup.sh [PACKAGE...]
set -euo pipefail

packages=(
  build-essential cmake pkg-config  # compiler and build
  libsdl2-dev                       # the desktop window
  libpng-dev                        # PNG snapshots and screenshots
  libgif-dev                        # the time-lapse GIF
  python3-pil gifsicle              # the time-lapse's tests and its size benchmark
  help2man                          # the man pages, made from --help at build time
  desktop-file-utils                # desktop-file-validate for the menu entry's test
  shared-mime-info xdg-utils libfile-mimeinfo-perl  # the pictures' MIME type's test
  appstream                         # appstreamcli validate for the metainfo's test
  lintian                           # the .deb's test
  dpkg-dev                          # dpkg-shlibdeps and dpkg-buildflags for the .deb
  file                              # what CPack's dpkg-shlibdeps step runs
  man-db groff-base                 # man -l, the man pages' test
  console-data                      # the 8x8 console font the glyphs come from
  libgtest-dev libgmock-dev         # unit tests
  libbenchmark-dev                  # benchmarks
  xvfb xauth xdotool x11-apps imagemagick  # the window test under a virtual display
  x11-utils                         # xprop: the window test reads the window's icon
  libx11-dev                        # the pointer-to-screen latency probe of the benchmarks
  libxtst-dev                       # its clicks before moves (XTEST)
)
packages+=("$@")
wait_seconds=${APT_LOCK_WAIT:-600}

missing=()
unconfigured=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  case $status in
    *' ok installed') ;;
    *' ok half-configured' | *' ok unpacked' | *' ok triggers-'*)
      unconfigured+=("$p") ;;
    *) missing+=("$p") ;;
  esac
done
[ ${#missing[@]} -eq 0 ] && [ ${#unconfigured[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
as_root() { $sudo env DEBIAN_FRONTEND=noninteractive "$@"; }
# apt and dpkg wait for each other's locks this long instead of giving up.
lock=(-o "DPkg::Lock::Timeout=$wait_seconds")
if [ ${#unconfigured[@]} -gt 0 ]; then
  echo "Configuring: ${unconfigured[*]}"
  as_root apt-get "${lock[@]}" install -y -qq --no-install-recommends -f
  as_root dpkg --configure --pending
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]} (waiting up to $wait_seconds s for another apt)"
  as_root apt-get "${lock[@]}" update -qq
  as_root apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
