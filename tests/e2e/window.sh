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
source "$(dirname "$0")/lib/window.sh"
command -v xprop >/dev/null || { echo "skipped: no xprop"; exit 77; }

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
