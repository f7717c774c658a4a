#!/usr/bin/env bash
# The sanitized pass: every test built with clang, the address and
# undefined-behaviour sanitizers and the C++ library's assertions, then each
# fuzz target for FUZZ_SECONDS (60) from its seed corpus. Builds into
# build-sanitize/ and build-fuzz/ beside build/.
# usage: scripts/ci-sanitize.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${FUZZ_SECONDS:-60}
start=$(date +%s)

"$root/scripts/setup.sh"
missing=()
for p in clang-14 libclang-rt-14-dev; do  # the compiler and its sanitizers
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

export CC=clang-14 CXX=clang++-14
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0

echo "== sanitized build and tests"
cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELMOR_SANITIZE=ON -DKELMOR_WERROR="${KELMOR_WERROR:-OFF}" >/dev/null
cmake --build "$root/build-sanitize" -j"$(nproc)"
(cd "$root/build-sanitize" && ctest --output-on-failure -j"$(nproc)")

echo "== fuzz targets, ${seconds} s each"
cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELMOR_SANITIZE=ON -DKELMOR_FUZZ=ON -DKELMOR_TESTS=OFF \
  -DKELMOR_WERROR="${KELMOR_WERROR:-OFF}" >/dev/null
cmake --build "$root/build-fuzz" -j"$(nproc)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "$root"/build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  mkdir -p "$work/$name"
  # Runs from the scratch folder, where a finding is written as crash-*.
  (cd "$work" && "$target" -max_total_time="$seconds" -print_final_stats=1 \
    "$work/$name" "$root/fuzz/corpus/$name" 2>"$work/$name.log") || {
    tail -60 "$work/$name.log" >&2
    echo "FAIL: fuzz target $name found a fault (input saved in $work)" >&2
    trap - EXIT
    exit 1
  }
  grep -h 'stat::number_of_executed_units' "$work/$name.log" |
    sed "s/^stat::number_of_executed_units: */fuzz $name: runs /"
done
echo "sanitized pass: ok in $(( $(date +%s) - start )) s"
