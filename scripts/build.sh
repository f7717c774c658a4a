#!/usr/bin/env bash
# Configures and builds KELMOR into build/ (or $KELMOR_BUILD_DIR), warnings
# as errors when KELMOR_WERROR=ON (as CI has it); further arguments go to
# cmake --build (run.sh names the targets it needs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KELMOR_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELMOR_WERROR="${KELMOR_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)" "$@"
