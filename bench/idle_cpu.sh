#!/usr/bin/env bash
# The CPU share of the program's real window on a virtual X display, side by
# side in one run: idle at the welcome text and in the main loop; the pointer
# moving over the canvas at 120 and at 1,000 moves a second (a plain mouse and
# a gaming mouse) with no button, while drawing with the pencil, and
# rubber-banding each shape tool (line, box, circle, oval); the button held
# still, with the pencil and with the line tool (which also writes the
# scratch copy on every pass it holds). The renderer is the one the program
# takes by itself (no SDL_RENDER_DRIVER). CPU time is the kernel's
# nanosecond account of every thread (/proc/PID/task/*/schedstat), not 10 ms
# ticks. The moves come from bench/pointer_driver on deadlines.
# With grafx2 installed, the same idle, moving and drawing states are
# measured for it (on its CPU-only path, SDL_FRAMEBUFFER_ACCELERATION=0) in a
# peer column. With bench/arrow_latency built beside the program, it also
# measures the time from a pointer move until the arrow and the readout
# show, on the canvas and right after quick clicks.
# Usage: bench/idle_cpu.sh [KELMOR_BINARY] [SECONDS] [SCALE]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
kelmor=$(realpath "${1:-$root/build/kelmor}")
seconds=${2:-5}
scale=${3:-2}
tools=$(dirname "$kelmor")/bench
for tool in xvfb-run xauth xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool"; exit 1; }
done
[[ -x $tools/pointer_driver ]] || { echo "needs $tools/pointer_driver (built with the benchmarks)"; exit 1; }
if [[ -z ${KELMOR_BENCH_ON_XVFB:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1600x1200x24" \
    env KELMOR_BENCH_ON_XVFB=1 bash "$0" "$kelmor" "$seconds" "$scale"
fi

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

# The pointer over the middle of the canvas, RATE moves a second for
# SECONDS + 2 seconds.
start_moving() { # RATE
  "$tools/pointer_driver" "$1" $((seconds + 2)) \
    $((X + WIDTH * 130 / 320)) $((Y + HEIGHT * 30 / 200)) \
    $((WIDTH * 120 / 320)) $((HEIGHT * 70 / 200)) &
  mover=$!
}
stop_moving() {
  kill "$mover" 2>/dev/null || true
  wait "$mover" 2>/dev/null || true
  mover=
}

declare -A own serv
order=()
measure() { # KEY PROCESS: the CPU shares of PROCESS and the X server
  sleep 1 # let the program settle into the state
  local p0 s0 t0 p1 s1 t1
  p0=$(cpu_ns "$2") s0=$(cpu_ns "$server") t0=$(date +%s%N)
  sleep "$seconds"
  p1=$(cpu_ns "$2") s1=$(cpu_ns "$server") t1=$(date +%s%N)
  own[$1]=$(awk -v p=$((p1 - p0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.2f", 100 * p / t }')
  serv[$1]=$(awk -v s=$((s1 - s0)) -v t=$((t1 - t0)) 'BEGIN { printf "%.2f", 100 * s / t }')
}
declare -A goal label
state() { # KEY GOAL LABEL: a row of the table
  goal[$1]=$2 label[$1]=$3
  order+=("$1")
}
state welcome 1 "welcome text, waiting for a key"
state idle 1 "main loop, pointer still on the canvas"
for rate in 120 1000; do
  g=$([[ $rate == 120 ]] && echo 3 || echo 10)
  state "move$rate" "$g" "pointer moving, $rate moves a second"
  state "draw$rate" "$g" "drawing (pencil), $rate moves a second"
  for shape in line box circle oval; do
    state "$shape$rate" "$g" "rubber-banding ($shape), $rate moves a second"
  done
done
state held 2 "button held still (pencil)"
state held_line 2 "button held still (line tool)"

window_of() { # NAME_PATTERN PROCESS: waits for the window, sets win and its geometry
  until win=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1); do
    kill -0 "$2" 2>/dev/null || {
      echo "$1 ended early: $(cat "$work/stderr.txt")"
      exit 1
    }
    sleep 0.05
  done
  eval "$(xdotool getwindowgeometry --shell "$win")"
}

# A press always follows its move after a pause: the program reads x and y
# of one region test separately, so a jump and a press in one step can land
# between two readings (from left of the canvas onto the canvas at the save
# cell's rows, the toolbox test sees x before and y after the jump, and the
# press starts the save command).
# Toolbox cells, as fractions of the window (column, row of 320 x 200).
declare -A cell=([line]="29 28" [box]="10 48" [circle]="29 9" [oval]="10 28")
at() { echo $((X + WIDTH * $1 / 320)) $((Y + HEIGHT * $2 / 200)); }

mkdir "$work/kelmor" && cd "$work/kelmor"
"$kelmor" --scale "$scale" >/dev/null 2>"$work/stderr.txt" &
pid=$!
window_of '^KELMOR$' "$pid"
# The middle of the canvas, away from its frame.
read -r cx cy <<<"$(at 185 68)"
xdotool mousemove "$cx" "$cy"
measure welcome "$pid"
xdotool key space
measure idle "$pid"
for rate in 120 1000; do
  start_moving "$rate"
  measure "move$rate" "$pid"
  stop_moving
  xdotool mousemove "$cx" "$cy" sleep 0.1 mousedown 1
  start_moving "$rate"
  measure "draw$rate" "$pid"
  stop_moving
  xdotool mouseup 1
  for shape in line box circle oval; do
    # The tool's cell, the anchor in the canvas, then the band follows; a
    # right press takes the shape back and the pointer leaves the canvas.
    xdotool mousemove $(at ${cell[$shape]}) sleep 0.1 click 1 sleep 0.1
    xdotool mousemove "$cx" "$cy" sleep 0.1 click 1 sleep 0.1
    start_moving "$rate"
    measure "$shape$rate" "$pid"
    stop_moving
    xdotool click 3 sleep 0.1 mousemove $(at 20 170) sleep 0.2
    if [[ $shape == circle || $shape == oval ]]; then
      xdotool mousemove $(at 20 170) sleep 0.2
    fi
  done
done
xdotool mousemove "$cx" "$cy" sleep 0.1 mousedown 1
measure held "$pid"
xdotool mouseup 1
# The line tool with the button held still: every pass fixes a piece and
# writes the scratch copy UNDO.BSV (58,891 bytes), so its rate of writes
# follows the program's pass rate.
xdotool mousemove $(at 29 28) sleep 0.2 click 1
xdotool mousemove "$cx" "$cy"
sleep 0.2
xdotool mousedown 1
written() { awk '$1 == "wchar:" { print $2 }' "/proc/$pid/io"; }
w0=$(written) t0=$(date +%s%N)
measure held_line "$pid"
w1=$(written) t1=$(date +%s%N)
xdotool mouseup 1 sleep 0.1 click 3 sleep 0.1 mousemove $(at 20 170)
kelmor_win=$win
kelmor_geometry=${WIDTH}x${HEIGHT}

# The peer, on the same display and path.
declare -A peer peer_serv
if command -v grafx2 >/dev/null; then
  mkdir -p "$work/peer-home" && cd "$work/peer-home"
  HOME=$work/peer-home SDL_FRAMEBUFFER_ACCELERATION=0 grafx2 >/dev/null 2>"$work/stderr.txt" &
  peer_pid=$!
  window_of 'GrafX2' "$peer_pid"
  read -r cx cy <<<"$(at 160 80)"
  xdotool mousemove "$cx" "$cy"
  sleep 1
  for key in idle move120 draw120 move1000 draw1000; do
    case $key in
      move*) start_moving "${key#move}" ;;
      draw*) xdotool mousemove "$cx" "$cy" sleep 0.1 mousedown 1; start_moving "${key#draw}" ;;
    esac
    measure "peer_$key" "$peer_pid"
    [[ -n $mover ]] && stop_moving
    [[ $key == draw* ]] && xdotool mouseup 1
    peer[$key]=${own[peer_$key]} peer_serv[$key]=${serv[peer_$key]}
  done
  # (It asks before it ends on a signal: ended for good.)
  kill -KILL "$peer_pid" 2>/dev/null || true
  wait "$peer_pid" 2>/dev/null || true
  peer_note="grafx2 $(dpkg-query -W -f '${Version}' grafx2 2>/dev/null || true), SDL_FRAMEBUFFER_ACCELERATION=0"
else
  peer_note="no grafx2 installed: no peer column"
fi

echo "CPU share of one core over $seconds s a state, window $kelmor_geometry (the renderer the program takes itself, Xvfb); peer: $peer_note"
printf '%-44s %8s %8s %8s %8s  %s\n' "state" "kelmor" "X" "peer" "peer X" "goal"
for key in "${order[@]}"; do
  p=${peer[$key]:-} ps=${peer_serv[$key]:-}
  awk -v label="${label[$key]}:" -v k="${own[$key]}" -v s="${serv[$key]}" \
    -v p="${p:--}" -v ps="${ps:--}" -v goal="${goal[$key]}" 'BEGIN {
      verdict = (k < goal) ? "met" : "missed"
      if (p != "-" && k > p + 0.5) verdict = verdict ", above the peer"
      printf "%-44s %7.2f%% %7.2f%% %8s %8s  under %s %%: %s\n", label, k, s,
        p == "-" ? "-" : sprintf("%.2f%%", p), ps == "-" ? "-" : sprintf("%.2f%%", ps), goal, verdict
    }'
done
awk -v w=$((w1 - w0)) -v t=$((t1 - t0)) 'BEGIN {
  rate = w / 58891 / (t / 1e9)
  printf "%-44s %6.1f a second  (goal: at most 100: %s)\n",
    "UNDO.BSV written (line tool held):", rate, rate <= 100 ? "met" : "missed"
}'

if [[ -x $tools/arrow_latency ]]; then
  cd "$work/kelmor"
  win=$kelmor_win
  "$tools/arrow_latency" "$win"
  "$tools/arrow_latency" --after-release "$win"
else
  echo "(no $tools/arrow_latency: pointer-to-screen latency not measured)"
fi
