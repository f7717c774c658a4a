#!/usr/bin/env bash
# The page's size and speed figures beside the desktop's: the gzipped site,
# the first frame over a 20 Mbit/s, 40 ms link, the idle and drawing CPU of a
# headless Chromium tab; then the desktop binary's size and its idle CPU
# (bench/idle_cpu.sh, when a virtual X display can be had).
# Usage: bench/web_bench.sh [SITE_DIR] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$(realpath -m "${1:-$root/build-web/site}")
seconds=${2:-5}
[ -f "$site/kelmor.wasm" ] || "$root/scripts/build-web.sh" "$site" >/dev/null
if [ ! -d "$root/tests/web/node_modules" ]; then
  (cd "$root/tests/web" &&
   PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

echo "== in a browser (headless Chromium)"
node "$root/bench/web_bench.js" "$site" "$seconds"

echo "== on the desktop"
desktop=$root/build-web/native/kelmor
[ -x "$desktop" ] || desktop=$root/build/kelmor
if [ -x "$desktop" ]; then
  stripped=$(mktemp)
  trap 'rm -f "$stripped"' EXIT
  strip -o "$stripped" "$desktop"
  printf 'kelmor binary:       %.1f KB stripped, %.1f KB gzipped (the shipped pictures beside it: %.1f KB gzipped)\n' \
    "$(echo "$(stat -c %s "$stripped") / 1024" | bc -l)" \
    "$(echo "$(gzip -9c "$stripped" | wc -c) / 1024" | bc -l)" \
    "$(echo "$(cat "$(dirname "$desktop")"/*.PAL "$(dirname "$desktop")"/TOOL.ICO | gzip -9c | wc -c) / 1024" | bc -l)"
  if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    "$root/bench/idle_cpu.sh" "$desktop" "$seconds"
  else
    echo "idle CPU: needs xvfb-run and xdotool (scripts/setup.sh installs them)"
  fi
else
  echo "no desktop build: scripts/build.sh"
fi
