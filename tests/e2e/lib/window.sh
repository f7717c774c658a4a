# Shared by the end-to-end scripts that drive the program in a real window on
# a virtual X display through XTEST. Source it from a script called as
# SCRIPT KELMOR_BINARY SOURCE_DIR; it re-runs the script under xvfb-run,
# exits 77 when the tools are missing, and gives $kelmor, $work, fail,
# wait_until, the pointer and pixel helpers, and start_session.
set -euo pipefail
[[ -n ${KELMOR_E2E_TRACE:-} ]] && set -x

kelmor=$(realpath "$1")
for tool in xvfb-run xauth xdotool import convert od; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool"; exit 77; }
done
if [[ -z ${KELMOR_E2E_ON_XVFB:-} ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" \
    env KELMOR_E2E_ON_XVFB=1 bash "$0" "$@"
fi

export SDL_RENDER_DRIVER=software
work=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# KELMOR_E2E_KEEP=DIR keeps the screenshots and files of a failed run.
fail() {
  echo "FAIL: $*" >&2
  [[ -n ${KELMOR_E2E_KEEP:-} ]] && cp -r "$work" "$KELMOR_E2E_KEEP"
  exit 1
}

# Polls `$@` until it succeeds, for at most 20 seconds.
wait_until() {
  local deadline=$((SECONDS + 20))
  until "$@"; do
    ((SECONDS < deadline)) || fail "timed out waiting for: $*"
    sleep 0.05
  done
}

shot() { import -window root "$work/shot.png"; }

# "R G B" of the screen pixel at (X, Y) of the last shot.
rgb_at() {
  convert "$work/shot.png" -format \
    "%[fx:int(255*p{$1,$2}.r+.5)] %[fx:int(255*p{$1,$2}.g+.5)] %[fx:int(255*p{$1,$2}.b+.5)]" \
    info:
}

# The picture's place in the window: 4:3, as large as fits, centred.
find_window() {
  win=$(xdotool search --onlyvisible --name '^KELMOR$' 2>/dev/null | head -1)
  [[ -n $win ]]
}
place_picture() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  if ((WIDTH * 240 <= HEIGHT * 320)); then
    vw=$WIDTH vh=$(((WIDTH * 240 + 160) / 320))
  else
    vh=$HEIGHT vw=$(((HEIGHT * 320 + 120) / 240))
  fi
  vx=$((X + (WIDTH - vw) / 2)) vy=$((Y + (HEIGHT - vh) / 2))
}

# Desktop position whose driver reading puts the pencil on pixel (PX, PY):
# driver x = 2 PX, y = PY.
point() {
  px=$((vx + (2 * $1 * vw + 639) / 640)) py=$((vy + ($2 * vh + 199) / 200))
}
# Desktop position of the middle of screen pixel (PX, PY).
middle() {
  mx=$((vx + (2 * $1 + 1) * vw / 640)) my=$((vy + (2 * $2 + 1) * vh / 400))
}
move_to() {
  point "$1" "$2"
  xdotool mousemove "$px" "$py"
}

# A click (button 1, or the one given) once the program has seen the pointer
# arrive: a press that comes with the move may be taken by a test that read
# the old position.
click_at() {
  move_to "$1" "$2"
  sleep 0.1
  xdotool click "${3:-1}"
}
# The same for a press that stays down.
press_at() {
  move_to "$1" "$2"
  sleep 0.1
  xdotool mousedown "${3:-1}"
}

window_lit() {
  shot
  [[ $(convert "$work/shot.png" -crop "${vw}x${vh}+${vx}+${vy}" \
    -format '%[fx:maxima]' info:) != 0 ]]
}
pixel_is() { # PX PY "R G B"
  middle "$1" "$2"
  shot
  [[ $(rgb_at "$mx" "$my") == "$3" ]]
}
pixel_is_not() { ! pixel_is "$@"; }
pixel_of_last_shot() {
  middle "$1" "$2"
  rgb_at "$mx" "$my"
}
running() { kill -0 "$pid" 2>/dev/null; }
stopped() { ! running; }
byte_at() { od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '; }

# Starts the program in $work/NAME (made here, and made the current
# directory) at --scale 2, presses a key at the welcome text and waits for
# the canvas frame. Extra arguments go to the program.
start_session() {
  local name=$1
  shift
  mkdir -p "$work/$name"
  cd "$work/$name"
  "$kelmor" --scale 2 "$@" >"$work/$name.out" 2>&1 &
  pid=$!
  wait_until find_window
  place_picture
  move_to 300 190
  wait_until window_lit
  xdotool key space
  wait_until pixel_is 50 60 "255 255 255"
}

# Quits through the quit cell and checks the exit status.
quit_session() {
  move_to 9 9
  xdotool click 1
  wait_until stopped
  local status=0
  wait "$pid" || status=$?
  pid=
  ((status == 0)) || fail "exit status $status after the quit cell"
}

# The colour index of canvas pixel (X, Y) in the picture file FILE whose
# block is the canvas (268 wide, drawn at (51, 1)).
canvas_byte() { byte_at "$1" $((11 + ($3 - 1) * 268 + $2 - 51)); }
