#!/usr/bin/env bash
# Replay speed: ten seconds of the pointer moving over the canvas, replayed
# headless, beside the goal of half a second.
# usage: bench/replay_speed.sh [path/to/kelmor]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kelmor=$(realpath "${1:-$root/build/kelmor}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
{
  echo "0 key Enter"
  for ((t = 10; t <= 10000; t += 10)); do
    x=$((110 + (t / 10 * 7) % 520))
    y=$((5 + (t / 10 * 3) % 125))
    echo "$t mouse $x $y"
  done
  echo "10000 end"
} > moving.txt
times=()
for run in 1 2 3 4 5; do
  start=$(date +%s%N)
  "$kelmor" --replay moving.txt
  end=$(date +%s%N)
  times+=($(((end - start) / 1000000)))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
echo "replay of 10 s of pointer movement: ${median} ms (median of 5: ${times[*]}); goal 500 ms; ratio $(awk "BEGIN{printf \"%.2f\", $median/500}")"
