#!/usr/bin/env bash
# Installs what is missing, builds the program and its shipped pictures (not
# the tests), and starts KELMOR in the current directory (where it keeps its
# working files and your pictures).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target kelmor kelmor_pictures
exec "${KELMOR_BUILD_DIR:-$root/build}/kelmor" "$@"
