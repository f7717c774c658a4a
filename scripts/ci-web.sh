#!/usr/bin/env bash
# CI for the browser build: builds the page with scripts/build-web.sh and
# drives it in Debian's Chromium, headless (tests/web/). Chromium comes
# through scripts/setup.sh, npm from Debian when there is none (a node from elsewhere
# brings its own), puppeteer-core from the committed lockfile; no tool
# downloads a browser of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$root/build-web/site

if ! command -v npm >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends npm
fi

"$root/scripts/setup.sh" chromium  # the browser the page tests drive
"$root/scripts/build-web.sh" "$site"
cd "$root/tests/web"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
node run.js "$site" "$root/build-web/native/kelmor"
