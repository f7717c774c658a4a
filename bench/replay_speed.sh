#!/usr/bin/env bash
# Replay speed and memory: a minute of the pointer moving over the canvas
# (100 moves a second), replayed headless, beside the goal of 4.5 ms of the
# machine's time per second of script (start-up included); then the peak
# memory of a replay of 10 s of that script beside an hour of it (the run cut
# short by an `end` after its first minute, so that it is the reading of the
# whole script that is measured): the script is read as it plays.
# usage: bench/replay_speed.sh [path/to/kelmor]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kelmor=$(realpath "${1:-$root/build/kelmor}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Moves every 10 ms up to SECONDS, with `end` at END_MS.
script() { # SECONDS END_MS
  awk -v last=$(($1 * 1000)) -v end_at="$2" 'BEGIN {
    print "0 key Enter"
    for (t = 10; t <= last; t += 10) {
      if (t == end_at) print t " end"
      n = t / 10
      print t " mouse " 110 + (n * 7) % 520 " " 5 + (n * 3) % 125
    }
    if (end_at > last) print end_at " end"
  }'
}
script 60 60000 >minute.txt
script 10 10000 >ten.txt
script 3600 60000 >hour.txt

times=()
for run in 1 2 3 4 5; do
  start=$(date +%s%N)
  "$kelmor" --replay minute.txt
  end=$(date +%s%N)
  times+=($(((end - start) / 1000000)))
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
awk -v m="$median" -v all="${times[*]}" 'BEGIN {
  per = m / 60
  printf "replay of 60 s of pointer movement: %d ms (median of 5: %s), %.2f ms per script second; goal 4.5: %s; ratio %.2f\n",
    m, all, per, per <= 4.5 ? "met" : "missed", per / 4.5
}'

peak_kib() { /usr/bin/time -f %M "$kelmor" --replay "$1" 2>&1 >/dev/null | tail -1; }
if [[ -x /usr/bin/time ]]; then
  ten=$(peak_kib ten.txt)
  hour=$(peak_kib hour.txt)
  awk -v ten="$ten" -v hour="$hour" -v lines="$(wc -l <hour.txt)" \
    -v bytes="$(stat -c %s hour.txt)" 'BEGIN {
    printf "peak memory: 10 s script %.1f MB; hour-long script (%d lines, %.1f MB) %.1f MB; ratio %.2f (goal: flat, at most 1.05: %s)\n",
      ten / 1024, lines, bytes / 1e6, hour / 1024, hour / ten, hour / ten <= 1.05 ? "met" : "missed"
  }'
else
  echo "(no /usr/bin/time: peak memory not measured)"
fi
