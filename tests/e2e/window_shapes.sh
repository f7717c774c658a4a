#!/usr/bin/env bash
# A circle and a line drawn in a real window on a virtual X display through
# XTEST, then a pencil click: the undo picture holds both shapes.
# Usage: window_shapes.sh KELMOR_BINARY SOURCE_DIR. Exit 77 when the tools
# are missing.
source "$(dirname "$0")/lib/window.sh"

start_session shapes

# A colour from the strip; its look on the screen for the checks below.
click_at 145 172
move_to 300 190 # the arrow off the swatch
wait_until pixel_is_not 145 172 "0 0 0"
swatch=$(pixel_of_last_shot 145 172)

# The circle: centre (150, 60), dragged out to (170, 60) (radius 20), fixed
# there.
click_at 28 9
click_at 150 60
move_to 170 60
wait_until pixel_is 130 60 "$swatch"
xdotool click 1

# The line: from (100, 100) to (200, 110), fixed there; the next one, from
# (200, 110), taken back with the right button; out through the bottom edge,
# where the program must see the pointer before it goes on (the next move
# would otherwise reach it together with this one, the line tool still on).
click_at 28 28
click_at 100 100
move_to 200 110
wait_until pixel_is 150 105 "$swatch"
xdotool click 1
xdotool click 3
move_to 200 150
sleep 0.1

# A pencil click stores the canvas.
click_at 250 20
wait_until test -f OOPS.BSV
quit_session

colour=$(canvas_byte OOPS.BSV 250 20)
((colour != 0)) || fail "OOPS.BSV: no pencil dot at (250, 20)"
# The circle's four extremes (half-axes 20 and 17) and three points of the
# line.
for point in "130 60" "170 60" "150 43" "150 77" "100 100" "150 105" \
  "200 110"; do
  read -r x y <<<"$point"
  got=$(canvas_byte OOPS.BSV "$x" "$y")
  [[ $got == "$colour" ]] || fail "OOPS.BSV: ($x, $y) is $got, not $colour"
done
for point in "150 60" "130 77" "120 80"; do
  read -r x y <<<"$point"
  got=$(canvas_byte OOPS.BSV "$x" "$y")
  [[ $got == 0 ]] || fail "OOPS.BSV: ($x, $y) is $got, not 0"
done

echo "window_shapes: all checks passed"
