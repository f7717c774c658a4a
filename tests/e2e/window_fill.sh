#!/usr/bin/env bash
# The fill and the airbrush in a real window on a virtual X display, driven
# through XTEST: one fill of the empty canvas bounded by the frame, then one
# airbrush dab, each checked on a screenshot.
# Usage: window_fill.sh KELMOR_BINARY SOURCE_DIR. Exit 77 when the tools are
# missing.
set -euo pipefail
source "$(dirname "$0")/lib/window.sh"

# Fails with WHAT unless each pixel "X Y" of the last shot has colour RGB.
expect_pixels() { # RGB WHAT "X Y"...
  local rgb=$1 what=$2 p
  shift 2
  for p in "$@"; do
    [[ $(pixel_of_last_shot $p) == "$rgb" ]] || fail "$what: ($p)"
  done
}

start_session fill

# Two swatches of the first page: the fill's colour and the airbrush's.
shot
fill_rgb=$(pixel_of_last_shot 100 150)
spray_rgb=$(pixel_of_last_shot 145 172)
[[ $fill_rgb != "0 0 0" && $spray_rgb != "0 0 0" && $fill_rgb != "$spray_rgb" ]] ||
  fail "swatches (100, 150) and (145, 172): $fill_rgb and $spray_rgb"

# --- The fill: the colour, the tool's cell, the frame picked with the right
# button as the border, a left click on the canvas. ------------------------
click_at 100 150
click_at 28 47
click_at 50 60 3 # column 50: the frame's left line
click_at 200 100
move_to 300 190
wait_until pixel_is 318 134 "$fill_rgb"
shot
expect_pixels "$fill_rgb" "not filled" "51 1" "318 1" "51 134" "200 100"
expect_pixels "255 255 255" "the frame lost" "50 60" "319 60" "200 0" "200 135"

# --- The airbrush: its colour and cell, one press at (150, 60), then off the
# canvas to the left. -------------------------------------------------------
click_at 145 172
click_at 9 104
press_at 150 60
sleep 0.3 # the press has no sign on the screen to wait for
xdotool mouseup 1
move_to 40 130
wait_until pixel_is 153 65 "$spray_rgb"
shot
expect_pixels "$spray_rgb" "no airbrush dot" "150 60" "153 65" "145 57" \
  "157 56" "146 67"
expect_pixels "$fill_rgb" "sprayed beside the dots" "151 60" "150 61" "152 62" \
  "200 100"

quit_session
[[ ! -e UNDO.BSV ]] || fail "the fill or the airbrush wrote UNDO.BSV"
echo "window_fill: all checks passed"
