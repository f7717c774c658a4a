#!/usr/bin/env bash
# The program's own work per status request, counted in instructions (not
# time, so that it holds on a loaded machine): 20 s of script (two million
# requests) replayed under callgrind in three scenes, the pointer resting on
# the canvas (the main loop prints the position every pass), resting off it
# (over the toolbox, then the colours) and drawing with the pencil; the
# start-up (a run that ends at once) is taken away. With a second program,
# each figure is given beside that program's and their ratio.
# usage: bench/pass_instructions.sh [path/to/kelmor [path/to/other/kelmor]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kelmor=$(realpath "${1:-$root/build/kelmor}")
other=${2:+$(realpath "$2")}
if ! command -v valgrind >/dev/null; then
  echo "(no valgrind: instructions not counted)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf '10 key Space\n20 end\n' >start.txt
printf '10 key Space\n20 mouse 370 68\n20020 end\n' >canvas.txt
printf '10 key Space\n20 mouse 20 30\n10020 mouse 200 160\n20020 end\n' >off.txt
awk 'BEGIN {
  print "10 key Space"; print "20 mouse 370 68"; print "20 press left"
  for (t = 30; t < 20020; t += 10) {
    n = t / 10
    print t " mouse " 110 + (n * 7) % 520 " " 5 + (n * 3) % 125
  }
  print "20020 end"
}' >pencil.txt
requests=2000000 # 20 s at 0.01 ms a request

count() { # PROGRAM SCRIPT
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" --replay "$2" 2>&1 |
    awk '/Collected/ { print $NF }'
}
per_request() { # PROGRAM
  local start
  start=$(count "$1" start.txt)
  for scene in canvas off pencil; do
    echo $((($(count "$1" $scene.txt) - start) / requests))
  done
}

read -r -d '' -a figures < <(per_request "$kelmor") || true
if [[ -n "$other" ]]; then
  read -r -d '' -a others < <(per_request "$other") || true
fi
names=("pointer on the canvas" "pointer off the canvas" "pencil drawing")
for i in 0 1 2; do
  if [[ -n "$other" ]]; then
    awk -v name="${names[$i]}" -v a="${figures[$i]}" -v b="${others[$i]}" \
      'BEGIN { printf "%s: %d instructions a request (other: %d; ratio %.2f)\n", name, a, b, a / b }'
  else
    echo "${names[$i]}: ${figures[$i]} instructions a request"
  fi
done
