#!/usr/bin/env bash
# Builds KELMOR for a web browser into DIR (default build-web/site): the
# page (index.html, page.css), kelmor.js (one script of omggif's GIF encoder
# from npm, page.js and emscripten's runtime, minified by esbuild),
# kelmor.wasm, kelmor.data (the shipped pictures) and KELMOR.DOC (the
# manual, for the page's help), each beside its .gz (zopfli) and .br
# (brotli) for a server that sends those (scripts/serve-web.py). The build
# folders are under KELMOR_WEB_BUILD (default build-web). Installs what is
# missing (scripts/setup.sh, with emscripten and node-acorn). The page is the
# top-level CMake project configured with emcmake: the same layer libraries,
# views and warnings as the native build (warnings are errors when
# KELMOR_WERROR=ON is in the environment). The glyph table and the pictures
# come from a native build of the generators (which also builds the native
# kelmor and kelmor-bsv that the page tests compare with). Serve DIR with any
# static web server:
#   scripts/serve-web.py build-web/site     # sends the compressed files
#   python3 -m http.server -d build-web/site
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${KELMOR_WEB_BUILD:-$root/build-web}")
site=$(realpath -m "${1:-$build/site}")
native=$build/native
wasm=$build/wasm

# The compiler and its acorn; the minifier and the compressors.
"$root/scripts/setup.sh" emscripten node-acorn esbuild zopfli brotli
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
cmake --build "$wasm" -j"${KELMOR_JOBS:-6}" 2>&1 | tee "$build/wasm-build.log"
# A name in an Asyncify list that matches no function is taken without
# complaint (wasm-opt only warns): one misspelt, or one that the compiler
# has since folded into its callers, is refused; the link is done again
# next time.
if grep 'Asyncify [a-z]*list contained a non-' "$build/wasm-build.log" >&2; then
  echo "build-web: cmake/web.cmake names functions the link does not have" >&2
  rm -f "$site/kelmor.js"
  exit 1
fi
# The page's script (kelmor.js) is assembled below; earlier builds put
# page.js and omggif.js beside it.
cp "$root"/hosts/web/site/* "$native/KELMOR.DOC" "$site/"
rm -f "$site"/page.js* "$site"/omggif.js*
# The page's GIF encoder, from npm as the committed lockfile pins it.
command -v npm >/dev/null || "$root/scripts/setup.sh" npm
mkdir -p "$build/npm"
cp "$root/hosts/web/package.json" "$root/hosts/web/package-lock.json" "$build/npm/"
(cd "$build/npm" &&
  npm ci --no-audit --no-fund --loglevel=error >/dev/null)
# The page only encodes: the decoder is left out, as are the module exports
# (the page takes GifWriter from the window).
{
  grep -v '^try { exports\.' "$build/npm/node_modules/omggif/omggif.js"
  echo 'window.GifWriter = GifWriter;'
} > "$build/omggif-writer.js"
esbuild "$build/omggif-writer.js" --minify --tree-shaking=true --format=iife \
  --log-level=warning --outfile="$build/omggif.js"
esbuild "$root/hosts/web/site/page.js" --minify --log-level=warning \
  --outfile="$build/page.js"
esbuild "$site/page.css" --minify --log-level=warning --allow-overwrite \
  --outfile="$site/page.css"

# emscripten's runtime as the link leaves it in the site (a kelmor.js that
# the link did not write again is the page's script of an earlier build,
# whose runtime is kept in the build folder). emscripten leaves local names
# as they are: the runtime runs inside a function of its own so that the
# minifier may shorten its top-level names too; it takes the Module that
# page.js has set up and hands on the names page.js reads (FS, IDBFS and
# the run dependencies). Before that, the runtime's members that nothing
# names are left out (scripts/trim-runtime.js).
runtime=$build/runtime.js
if head -c 11 "$site/kelmor.js" | grep -q '^var Module'; then
  node "$root/scripts/trim-runtime.js" "$site/kelmor.js" \
    "$root/hosts/web/site/page.js"
  {
    echo '(function(Module){'
    cat "$site/kelmor.js"
    echo ';Object.assign(window,{FS,IDBFS,addRunDependency,removeRunDependency})'
    echo '})(window.Module);'
  } > "$build/runtime.whole.js"
  esbuild "$build/runtime.whole.js" --minify --log-level=warning --outfile="$runtime"
elif [ ! -f "$runtime" ]; then
  echo "build-web: no runtime in $build: remove $site/kelmor.js and build again" >&2
  exit 1
fi
# An option that emcc does not take the way it was given is dropped without
# a word, and the program would then never give the browser its turn.
if ! grep -q 'asyncify_start_unwind' "$runtime" ||
   ! grep -q 'handleSleep' "$runtime"; then
  echo "build-web: kelmor.js was linked without Asyncify" >&2
  exit 1
fi
# One script, in the order the page needs them: the encoder, page.js, the
# runtime. The first two are strict code and each runs in a function of its
# own, which keeps the runtime out of their strictness.
{
  echo '(function(){'
  cat "$build/omggif.js"
  echo '})();(function(){'
  cat "$build/page.js"
  echo '})();'
  cat "$runtime"
} > "$site/kelmor.js"
for file in "$site"/*; do
  case $file in *.gz|*.br) continue ;; esac
  zopfli -c "$file" > "$file.gz"
  brotli -f -q 11 -o "$file.br" "$file"
done
echo "The page is in $site: scripts/serve-web.py $site"
