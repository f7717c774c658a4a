#!/usr/bin/env bash
# The time-lapse's goals, each beside its peer or floor measured in the same
# run: the GIF's size beside what `gifsicle -O3` makes of the same frames
# (goal 1.2 x at most), the time a replay with --timelapse takes beside the
# plain replay of the same script (interleaved, medians of 5; goal 3 x at
# most), and the largest resident memory of a session four times as long
# beside a short one's (the frames are streamed: goal flat, 1.1 x at most).
# The session is the showcase recording without its quit, played 2 and 8
# times in a row.
# usage: bench/timelapse.sh [path/to/kelmor]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kelmor=$(realpath "${1:-$root/build/kelmor}")
command -v gifsicle >/dev/null || { echo "needs gifsicle (scripts/setup.sh)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# SCRIPT REPEATS: the showcase's drawing REPEATS times, 16 s apart, the
# welcome key only at the start, ending 1 s after the last.
session() {
  awk -v repeats="$2" '
    /^#/ || NF == 0 { next }
    { lines[n++] = $0 }
    END {
      for (r = 0; r < repeats; ++r)
        for (i = 0; i < n - 2; ++i) {   # the quit cell left out
          split(lines[i], f, " ")
          if (r > 0 && f[2] == "key" && f[3] == "Space") continue
          t = f[1] + r * 16000
          rest = substr(lines[i], length(f[1]) + 1)
          printf "%s%s\n", t, rest
        }
      printf "%d end\n", repeats * 16000 + 1000
    }' "$root/docs/showcase.txt" > "$1"
}
session short.txt 2
session long.txt 8

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
run() {  # DIR ARGS...: one replay in a fresh directory, its milliseconds
  rm -rf "$1" && mkdir "$1"
  local dir=$1 start end
  shift
  start=$(now_ms)
  (cd "$dir" && "$kelmor" "$@")
  end=$(now_ms)
  echo $((end - start))
}

plain=() lapse=()
for i in 1 2 3 4 5; do
  plain+=("$(run p --replay ../long.txt)")
  lapse+=("$(run t --replay ../long.txt --timelapse out.gif --speed 2 --aspect)")
done
p=$(median "${plain[@]}") t=$(median "${lapse[@]}")
echo "render: replay with --timelapse ${t} ms beside the plain replay ${p} ms" \
  "(medians of 5, 2 min 9 s of session): ratio $(awk "BEGIN{printf \"%.2f\", $t/$p}"); goal 3.00"

for look in "--speed 2 --aspect" "--speed 2" "--speed 1 --scale 2"; do
  run s --replay ../long.txt --timelapse out.gif $look > /dev/null
  ours=$(stat -c %s s/out.gif)
  gifsicle -O3 s/out.gif -o s/peer.gif
  peer=$(stat -c %s s/peer.gif)
  echo "size ($look): ${ours} bytes beside gifsicle -O3's ${peer}:" \
    "ratio $(awk "BEGIN{printf \"%.3f\", $ours/$peer}"); goal 1.200"
done

rss() {  # SCRIPT: the largest resident set of a replay with --timelapse, KiB
  rm -rf m && mkdir m
  (cd m && /usr/bin/time -f %M "$kelmor" --replay "../$1" --timelapse out.gif \
    --speed 2 --aspect 2>&1 >/dev/null | tail -1)
}
short=$(rss short.txt) long=$(rss long.txt)
echo "memory: ${long} KiB for 8 showcases beside ${short} KiB for 2:" \
  "ratio $(awk "BEGIN{printf \"%.2f\", $long/$short}"); goal 1.10"
