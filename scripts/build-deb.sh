#!/usr/bin/env bash
# Builds the Debian package the way a distribution builds it: Debian's own
# compiler and linker flags from dpkg-buildflags with every hardening
# feature (fortified functions, stack protector, relro and immediate
# binding), no tests, stripped with the debug information split off
# (DIR/debug/). Builds into build-deb/ (or DIR) and prints the .deb's path.
# usage: scripts/build-deb.sh [DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-deb}")
"$root/scripts/setup.sh" >&2

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake takes no CPPFLAGS: the preprocessor's (_FORTIFY_SOURCE) go with
# the compiler's.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DKELMOR_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DKELMOR_WERROR="${KELMOR_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"${KELMOR_JOBS:-6}" >&2
rm -f "$build"/kelmor_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/kelmor_*.deb
