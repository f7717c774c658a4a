#!/usr/bin/env bash
# The README's time-lapse is what scripts/showcase.sh makes of the committed
# recording today, byte for byte.
set -euo pipefail
kelmor=$(realpath "$1")
root=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/scripts/showcase.sh" "$kelmor" "$work/showcase.gif"
cmp "$work/showcase.gif" "$root/docs/showcase.gif" || {
  echo "FAIL: docs/showcase.gif is not what scripts/showcase.sh makes now;" \
    "run scripts/showcase.sh and commit the GIF" >&2
  exit 1
}
