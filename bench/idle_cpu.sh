#!/usr/bin/env bash
# The idle CPU share of the program's real window on a virtual X display:
# at the welcome text (waiting for a key) and in the main loop with the
# pointer still on the canvas, beside the goal of under 1 % of one core.
# Usage: bench/idle_cpu.sh [KELMOR_BINARY] [SECONDS]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
kelmor=$(realpath "${1:-$root/build/kelmor}")
seconds=${2:-5}
for tool in xvfb-run xauth xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }
done
if [[ -z ${KELMOR_BENCH_ON_XVFB:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    env KELMOR_BENCH_ON_XVFB=1 bash "$0" "$kelmor" "$seconds"
fi

export SDL_RENDER_DRIVER=software
work=$(mktemp -d)
pid=
trap '[[ -n $pid ]] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
server=$(tr -d ' ' <"/tmp/.X${DISPLAY#:}-lock")
ticks_per_second=$(getconf CLK_TCK)

cpu_ticks() { # utime + stime of a process
  local fields
  read -ra fields <"/proc/$1/stat"
  # The name (field 2) may hold spaces; count from the end of it.
  local rest=${fields[*]}
  rest=${rest#*) }
  read -ra fields <<<"$rest"
  echo $((fields[11] + fields[12]))
}

measure() { # LABEL
  sleep 1 # let the program fall idle
  local p0 s0 p1 s1
  p0=$(cpu_ticks "$pid") s0=$(cpu_ticks "$server")
  sleep "$seconds"
  p1=$(cpu_ticks "$pid") s1=$(cpu_ticks "$server")
  awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v t="$ticks_per_second" \
    -v n="$seconds" -v label="$1" 'BEGIN {
      share = 100 * p / (t * n)
      printf "%-34s kelmor %5.2f %% of one core, X server %5.2f %%  (goal: under 1 %%: %s)\n",
        label, share, 100 * s / (t * n), share < 1 ? "met" : "missed"
    }'
}

cd "$work"
"$kelmor" --scale 2 >/dev/null 2>"$work/stderr.txt" &
pid=$!
until win=$(xdotool search --onlyvisible --name '^KELMOR$' 2>/dev/null); do
  kill -0 "$pid" 2>/dev/null || {
    echo "kelmor ended early: $(cat "$work/stderr.txt")"
    exit 1
  }
  sleep 0.05
done
eval "$(xdotool getwindowgeometry --shell "$win")"
# On the canvas, away from its frame.
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 3))
echo "idle CPU over $seconds s (software renderer, Xvfb):"
measure "welcome text, waiting for a key:"
xdotool key space
measure "main loop, pointer on the canvas:"
