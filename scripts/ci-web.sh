#!/usr/bin/env bash
# CI for the browser build: builds the page with scripts/build-web.sh and
# drives it in Debian's Chromium, headless (tests/web/). Installs Chromium
# and npm from Debian when they are missing, and puppeteer-core from the
# committed lockfile; no tool downloads a browser of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$root/build-web/site

need=()
command -v chromium >/dev/null || need+=(chromium)
command -v npm >/dev/null || need+=(npm)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

"$root/scripts/build-web.sh" "$site"
cd "$root/tests/web"
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
node run.js "$site" "$root/build-web/native/kelmor"
