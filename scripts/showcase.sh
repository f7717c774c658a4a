#!/usr/bin/env bash
# Makes docs/showcase.gif, the time-lapse at the top of the README, from the
# recording docs/showcase.txt: replayed in an empty directory, twice as fast,
# as the 4:3 picture with crisp pixels.
# usage: scripts/showcase.sh [path/to/kelmor [OUT.gif]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kelmor=$(realpath "${1:-$root/build/kelmor}")
out=$(realpath "${2:-$root/docs/showcase.gif}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$kelmor" --replay "$root/docs/showcase.txt" --timelapse showcase.gif \
  --speed 2 --aspect
mv showcase.gif "$out"
