#!/usr/bin/env bash
# The program in a real window on a virtual X display, driven through XTEST
# as a user would: a key at the welcome text, a colour from the strip, a
# pencil stroke, a page turn, fast strokes, a screenshot, the quit cell.
# Checks the exit status, the undo picture, a screenshot of the window, the
# session recording (replayed headless to the same undo picture and final
# picture, byte for byte), the end on Ctrl+C and the message without a
# display.
# Usage: window.sh KELMOR_BINARY SOURCE_DIR. Exit 77 when the tools are
# missing.
set -euo pipefail
[[ -n ${KELMOR_E2E_TRACE:-} ]] && set -x

kelmor=$(realpath "$1")
for tool in xvfb-run xauth xdotool xprop import convert od; do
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
# A click once the program has seen the pointer arrive: a press that comes
# with the move may be taken by a test that read the old position.
click_at() {
  move_to "$1" "$2"
  sleep 0.1
  xdotool click 1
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

# --- Without a display: one line that says so, exit status 1. ------------
status=0
env -u DISPLAY "$kelmor" >/dev/null 2>"$work/nodisplay.txt" || status=$?
((status == 1)) || fail "without a display the exit status is $status, not 1"
(($(wc -l <"$work/nodisplay.txt") == 1)) && grep -q -- '--replay' \
  "$work/nodisplay.txt" || fail "message without a display: $(cat "$work/nodisplay.txt")"

# --- The first run: the version, a scale too large, the icon. ------------
[[ $("$kelmor" --version) =~ ^kelmor\ [0-9] ]] || fail "--version: $("$kelmor" --version)"
# Starts a window with OPTIONS, waits for it, reads its geometry, ends it.
window_with() {
  "$kelmor" "$@" >/dev/null 2>"$work/first-run.txt" &
  pid=$!
  wait_until find_window
  eval "$(xdotool getwindowgeometry --shell "$win")"
}
end_window() {
  kill "$pid"
  wait "$pid" || true
  pid=
}
window_with --scale 30
end_window
grep -q -- '--scale 30 does not fit' "$work/first-run.txt" ||
  fail "no note on a scale too large: $(cat "$work/first-run.txt")"
((WIDTH <= 1280 && HEIGHT <= 1024)) || fail "--scale 30 opened ${WIDTH}x${HEIGHT}"
# (Fullscreen needs a window manager, which the virtual display lacks.)
window_with --fullscreen --scale 1
has_icon() { [[ $(xprop -id "$win" _NET_WM_ICON) == *"Icon (32 x 32)"* ]]; }
wait_until has_icon
end_window

# --- A session: key, colour, stroke, quit. --------------------------------
strip=$(dirname "$kelmor")/DEFAULT0.PAL
[[ -f $strip ]] || fail "no $strip"
mkdir "$work/session"
cd "$work/session"
"$kelmor" --scale 2 --record "$work/session.txt" >"$work/out.txt" 2>&1 &
pid=$!
wait_until find_window
place_picture
# The first motion comes from where the pointer was: put it somewhere quiet.
move_to 300 190
wait_until window_lit # the welcome text
xdotool key space
wait_until pixel_is 50 60 "255 255 255" # the canvas frame

# The swatch at (145, 172): its colour index from the page picture (drawn at
# (50, 144); a 7-byte header, then width * 8 and height words).
strip_width=$(($(byte_at "$strip" 7) + 256 * $(byte_at "$strip" 8)))
strip_width=$((strip_width / 8))
colour=$(byte_at "$strip" $((11 + (172 - 144) * strip_width + 145 - 50)))
((colour != 0)) || fail "the swatch at (145, 172) is colour 0"
click_at 145 172

# The stroke: one sample a point along row 60. Each point is checked on the
# screen once the pointer has moved on (the arrow covers the current one).
xs=(80 100 120 140 160 180 200 220 240 260 280)
row=60
move_to "${xs[0]}" "$row"
xdotool mousedown 1
sleep 0.3 # the press has no sign on the screen to wait for
swatch=
for ((i = 1; i <= ${#xs[@]}; i++)); do
  if ((i < ${#xs[@]})); then move_to "${xs[i]}" "$row"; else move_to 300 150; fi
  if [[ -z $swatch ]]; then
    shot
    swatch=$(pixel_of_last_shot 145 172)
  fi
  wait_until pixel_is "${xs[i - 1]}" "$row" "$swatch"
done
# A drag past the window's edge keeps reporting, clamped to the corner.
xdotool mousemove $((X + WIDTH + 40)) $((Y + HEIGHT + 40))
wait_until pixel_is_not 301 152 "255 255 255" # the arrow's body has left
move_to 300 150
xdotool mouseup 1
wait_until test -f OOPS.BSV

# The screenshot: the stroke where the mapping puts it, nothing beside it.
move_to 300 190
shot
for x in "${xs[@]}"; do
  [[ $(pixel_of_last_shot "$x" "$row") == "$swatch" ]] ||
    fail "screenshot: no stroke at ($x, $row)"
done
[[ $(pixel_of_last_shot 90 70) == "0 0 0" ]] || fail "screenshot: (90, 70) drawn"

cp OOPS.BSV "$work/first-stroke.BSV"

# A page turn, a colour from the new page, and strokes faster than the
# screen: each xdotool call moves many times without waiting.
click_at 55 170
sleep 0.4 # the page turn's pace
click_at 145 172
for stroke in 0 1 2; do
  moves=()
  for ((i = 0; i < 30; i++)); do
    point $((70 + 7 * i)) $((20 + 30 * stroke + (i * i) % 23))
    moves+=(mousemove "$px" "$py")
  done
  # The press waits for the pointer to be seen at the start, as a click does.
  move_to 70 $((20 + 30 * stroke))
  sleep 0.1
  xdotool mousedown 1 "${moves[@]}" mouseup 1
done
move_to 300 190
sleep 0.2
xdotool key ctrl+F5 # the final picture, written at a request
wait_until test -f kelmor-001.png
cmp -s OOPS.BSV "$work/first-stroke.BSV" && fail "the fast strokes left no undo picture"

click_at 9 9
wait_until stopped
status=0
wait "$pid" || status=$?
pid=
((status == 0)) || fail "exit status $status after the quit cell"

# The undo picture: 7-byte header, width * 8 and height words, 268 x 134.
[[ $(byte_at OOPS.BSV 7) == $((2144 % 256)) && $(byte_at OOPS.BSV 8) == 8 &&
  $(byte_at OOPS.BSV 9) == 134 ]] || fail "OOPS.BSV has the wrong block size"
for x in "${xs[@]}"; do
  got=$(byte_at OOPS.BSV $((11 + (row - 1) * 268 + x - 51)))
  [[ $got == "$colour" ]] || fail "OOPS.BSV: ($x, $row) is $got, not $colour"
done
got=$(byte_at OOPS.BSV $((11 + (70 - 1) * 268 + 90 - 51)))
[[ $got == 0 ]] || fail "OOPS.BSV: (90, 70) is $got, not 0"

# --- The recording replays to the same undo picture. ----------------------
[[ $(tail -n 1 "$work/session.txt") =~ ^[0-9.]+\ end$ ]] ||
  fail "the recording does not end with 'end'"
grep -q ' press left$' "$work/session.txt" &&
  grep -q ' key Space$' "$work/session.txt" || fail "the recording misses events"
grep -q ' mouse 639 199$' "$work/session.txt" ||
  fail "the drag past the window's edge was not reported at the corner"
awk '$1 + 0 < last { exit 1 } { last = $1 + 0 }' "$work/session.txt" ||
  fail "the recording's times go backwards"
mkdir "$work/replay"
cd "$work/replay"
timeout 60 "$kelmor" --replay "$work/session.txt" >/dev/null ||
  fail "the recording does not replay"
cmp -s OOPS.BSV "$work/session/OOPS.BSV" ||
  fail "the replayed strokes differ from the recorded ones"
cmp -s kelmor-001.png "$work/session/kelmor-001.png" ||
  fail "the replayed final picture differs from the window's"

# --- Ctrl+C in the terminal ends the program with exit status 0. ----------
mkdir "$work/interrupt"
cd "$work/interrupt"
# A background job ignores SIGINT unless told otherwise; in the terminal the
# program runs in the foreground with the default action.
env --default-signal=INT "$kelmor" --scale 1 --record "$work/interrupt.txt" \
  >/dev/null 2>&1 &
pid=$!
wait_until find_window
place_picture
wait_until window_lit
kill -INT "$pid"
wait_until stopped
status=0
wait "$pid" || status=$?
pid=
((status == 0)) || fail "exit status $status after Ctrl+C"
[[ $(tail -n 1 "$work/interrupt.txt") =~ ^[0-9.]+\ end$ ]] ||
  fail "the recording ended by Ctrl+C does not end with 'end'"

echo "window: all checks passed"
