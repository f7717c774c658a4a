#!/usr/bin/env bash
# The page's size and speed figures beside the desktop's: the site gzipped
# as served and uncompressed, the first frame over a 20 Mbit/s, 40 ms link
# (served compressed and uncompressed), the idle and drawing CPU of a
# headless Chromium tab (drawing at device pixel ratios 1 and 2); then the
# desktop binary's size and its idle CPU (bench/idle_cpu.sh, when a virtual X
# display can be had).
# Usage: bench/web_bench.sh [SITE_DIR] [SECONDS]
# Without SITE_DIR it measures build-web/site when that is built, else it
# builds the page in a scratch folder; the browser's packages are installed
# there too when tests/web has none, so that a copy of the tree is measured
# without anything written into it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${2:-5}
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kelmor-web-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
build=$root/build-web
if [ -n "${1:-}" ]; then
  site=$(realpath -m "$1")
elif [ -f "$root/build-web/site/kelmor.wasm" ]; then
  site=$root/build-web/site
else
  build=$scratch/build
  site=$build/site
  KELMOR_WEB_BUILD=$build "$root/scripts/build-web.sh" "$site" >/dev/null
fi
[ -f "$site/kelmor.wasm" ] || { echo "no page in $site" >&2; exit 1; }
if [ ! -d "$root/tests/web/node_modules" ]; then
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$scratch/"
  (cd "$scratch" &&
   PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  export NODE_PATH=$scratch/node_modules${NODE_PATH:+:$NODE_PATH}
fi

echo "== in a browser (headless Chromium)"
node "$root/bench/web_bench.js" "$site" "$seconds"

echo "== on the desktop"
desktop=$build/native/kelmor
[ -x "$desktop" ] || desktop=$root/build/kelmor
if [ -x "$desktop" ]; then
  stripped=$scratch/kelmor.stripped
  strip -o "$stripped" "$desktop"
  printf 'kelmor binary:       %.1f KB stripped, %.1f KB gzipped (the shipped pictures beside it: %.1f KB gzipped)\n' \
    "$(echo "$(stat -c %s "$stripped") / 1024" | bc -l)" \
    "$(echo "$(gzip -9c "$stripped" | wc -c) / 1024" | bc -l)" \
    "$(echo "$(cat "$(dirname "$desktop")"/*.PAL "$(dirname "$desktop")"/TOOL.ICO | gzip -9c | wc -c) / 1024" | bc -l)"
  if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    "$root/bench/idle_cpu.sh" "$desktop" "$seconds" ||
      echo "idle CPU: not measured (bench/idle_cpu.sh failed)"
  else
    echo "idle CPU: needs xvfb-run and xdotool (scripts/setup.sh installs them)"
  fi
else
  echo "no desktop build: scripts/build.sh"
fi
