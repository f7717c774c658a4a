#!/usr/bin/env bash
# The CPU share of the program's real window on a virtual X display, side by
# side in one run: idle at the welcome text and in the main loop, the pointer
# moving over the canvas at 60 moves a second with no button and while
# drawing, and the button held still, with the pencil and with the line tool
# (which also writes the scratch copy on every pass it holds). CPU time is
# the kernel's nanosecond account of every thread
# (/proc/PID/task/*/schedstat), not 10 ms ticks.
# With bench/arrow_latency built beside the program, it also measures the
# time from a pointer move until the arrow shows.
# Usage: bench/idle_cpu.sh [KELMOR_BINARY] [SECONDS] [SCALE]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
kelmor=$(realpath "${1:-$root/build/kelmor}")
seconds=${2:-5}
scale=${3:-2}
for tool in xvfb-run xauth xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }
done
if [[ -z ${KELMOR_BENCH_ON_XVFB:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24" \
    env KELMOR_BENCH_ON_XVFB=1 bash "$0" "$kelmor" "$seconds" "$scale"
fi

export SDL_RENDER_DRIVER=software
work=$(mktemp -d)
pid=
mover=
trap '[[ -n $mover ]] && kill $mover 2>/dev/null; [[ -n $pid ]] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
server=$(tr -d ' ' <"/tmp/.X${DISPLAY#:}-lock")

cpu_ns() { # nanoseconds run by every thread of a process
  local total=0 run rest
  for task in /proc/"$1"/task/*/schedstat; do
    read -r run rest <"$task" || continue
    total=$((total + run))
  done
  echo "$total"
}

# The pointer over the canvas, 60 moves a second for SECONDS + 2 seconds
# (xdotool's own sleeps, one process).
start_moving() {
  local moves=() n=$(((seconds + 2) * 60)) i x y
  for ((i = 0; i < n; i++)); do
    x=$((cx - 60 + (i * 7) % 120)) y=$((cy - 40 + (i * 3) % 80))
    moves+=(mousemove "$x" "$y" sleep 0.0167)
  done
  xdotool "${moves[@]}" &
  mover=$!
}
stop_moving() {
  kill "$mover" 2>/dev/null || true
  wait "$mover" 2>/dev/null || true
  mover=
}

measure() { # LABEL GOAL_PERCENT
  sleep 1 # let the program settle into the state
  local p0 s0 t0 p1 s1 t1
  p0=$(cpu_ns "$pid") s0=$(cpu_ns "$server") t0=$(date +%s%N)
  sleep "$seconds"
  p1=$(cpu_ns "$pid") s1=$(cpu_ns "$server") t1=$(date +%s%N)
  awk -v p=$((p1 - p0)) -v s=$((s1 - s0)) -v t=$((t1 - t0)) -v goal="$2" \
    -v label="$1" 'BEGIN {
      share = 100 * p / t
      printf "%-44s kelmor %6.2f %% of one core, X server %6.2f %%  (goal: under %s %%: %s)\n",
        label, share, 100 * s / t, goal, share < goal ? "met" : "missed"
    }'
}

cd "$work"
"$kelmor" --scale "$scale" >/dev/null 2>"$work/stderr.txt" &
pid=$!
until win=$(xdotool search --onlyvisible --name '^KELMOR$' 2>/dev/null); do
  kill -0 "$pid" 2>/dev/null || {
    echo "kelmor ended early: $(cat "$work/stderr.txt")"
    exit 1
  }
  sleep 0.05
done
eval "$(xdotool getwindowgeometry --shell "$win")"
# The middle of the canvas, away from its frame.
cx=$((X + WIDTH * 185 / 320)) cy=$((Y + HEIGHT * 68 / 200))
xdotool mousemove "$cx" "$cy"
echo "CPU over $seconds s a state, window ${WIDTH}x${HEIGHT} (software renderer, Xvfb):"
measure "welcome text, waiting for a key:" 1
xdotool key space
measure "main loop, pointer still on the canvas:" 1
start_moving
measure "pointer moving, 60 moves a second:" 10
stop_moving
xdotool mousemove "$cx" "$cy" mousedown 1
start_moving
measure "drawing, 60 moves a second:" 10
stop_moving
xdotool mousemove "$cx" "$cy"
measure "button held still (pencil):" 2
xdotool mouseup 1
# The line tool with the button held still: every pass fixes a piece and
# writes the scratch copy UNDO.BSV (58,891 bytes), so its rate of writes
# follows the program's pass rate.
xdotool mousemove $((X + WIDTH * 28 / 320)) $((Y + HEIGHT * 28 / 200))
sleep 0.2
xdotool click 1
xdotool mousemove "$cx" "$cy"
sleep 0.2
xdotool mousedown 1
written() { awk '$1 == "wchar:" { print $2 }' "/proc/$pid/io"; }
w0=$(written) t0=$(date +%s%N)
measure "button held still (line tool):" 2
w1=$(written) t1=$(date +%s%N)
xdotool mouseup 1
awk -v w=$((w1 - w0)) -v t=$((t1 - t0)) 'BEGIN {
  rate = w / 58891 / (t / 1e9)
  printf "%-44s %6.1f a second  (goal: at most 100: %s)\n",
    "  UNDO.BSV written:", rate, rate <= 100 ? "met" : "missed"
}'
latency=$(dirname "$kelmor")/bench/arrow_latency
if [[ -x $latency ]]; then
  "$latency" "$win"
else
  echo "(no $latency: pointer-to-screen latency not measured)"
fi
