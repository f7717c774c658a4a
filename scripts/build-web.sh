#!/usr/bin/env bash
# Builds KELMOR for a web browser into DIR (default build-web/site): the
# page (index.html, page.js, page.css, and omggif.js, the GIF encoder, from
# npm), kelmor.js, kelmor.wasm and kelmor.data (the shipped pictures and the
# manual). Installs what is
# missing (scripts/setup.sh, with emscripten and node-acorn). The page is the
# top-level CMake project configured with emcmake: the same layer libraries,
# views and warnings as the native build (warnings are errors when
# KELMOR_WERROR=ON is in the environment). The glyph table and the pictures
# come from a native build of the generators (which also builds the native
# kelmor and kelmor-bsv that the page tests compare with). Serve DIR with any
# static web server:
#   python3 -m http.server -d build-web/site
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$(realpath -m "${1:-$root/build-web/site}")
native=$root/build-web/native
wasm=$root/build-web/wasm

"$root/scripts/setup.sh" emscripten node-acorn  # the compiler and its acorn
# Debian's emscripten finds its JavaScript modules (acorn) there, also when
# the node on PATH is not Debian's.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DKELMOR_TESTS=OFF \
  -DKELMOR_WERROR="${KELMOR_WERROR:-OFF}" >/dev/null
cmake --build "$native" -j"${KELMOR_JOBS:-6}" --target kelmor_pictures kelmor \
  kelmor-bsv

mkdir -p "$site"
# A build folder configured from another source folder is started afresh.
if [ -f "$wasm/CMakeCache.txt" ] &&
   ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$wasm/CMakeCache.txt"; then
  rm -rf "$wasm"
fi
emcmake cmake -S "$root" -B "$wasm" -DCMAKE_BUILD_TYPE=Release \
  ${KELMOR_WERROR:+-DKELMOR_WERROR="$KELMOR_WERROR"} \
  -DKELMOR_NATIVE_BUILD="$native" -DKELMOR_SITE="$site" >/dev/null
cmake --build "$wasm" -j"${KELMOR_JOBS:-6}"
cp "$root"/hosts/web/site/* "$site/"
# The page's GIF encoder, from npm as the committed lockfile pins it.
command -v npm >/dev/null || "$root/scripts/setup.sh" npm
(cd "$root/hosts/web" &&
  npm ci --no-audit --no-fund --loglevel=error >/dev/null)
cp "$root/hosts/web/node_modules/omggif/omggif.js" "$site/"

# An option that emcc does not take the way it was given is dropped without
# a word, and the program would then never give the browser its turn.
if ! grep -q 'asyncify_start_unwind' "$site/kelmor.js" ||
   ! grep -q 'handleSleep' "$site/kelmor.js"; then
  echo "build-web: kelmor.js was linked without Asyncify" >&2
  exit 1
fi
echo "The page is in $site: python3 -m http.server -d $site"
