#!/usr/bin/env bash
# The save and load commands in a real window on a virtual X display, driven
# through XTEST and typed keys: two pencil dots, a rectangle around them
# saved under a typed name, the canvas erased, and the picture loaded back.
# Usage: window_commands.sh KELMOR_BINARY SOURCE_DIR. Exit 77 when the tools
# are missing.
source "$(dirname "$0")/lib/window.sh"

start_session commands

# A colour from the strip, then the dots.
click_at 145 172
dots=("80 20" "100 30")
for dot in "${dots[@]}"; do
  move_to $dot
  xdotool click 1
done
move_to 300 190 # the arrow off the dots
shot
swatch=$(pixel_of_last_shot 145 172)
for dot in "${dots[@]}"; do wait_until pixel_is $dot "$swatch"; done
[[ $swatch != "0 0 0" ]] || fail "the swatch at (145, 172) is black"

# Save: the cell, yes, the corners (60, 10) and (130, 50), the name. The
# outline shows while the second corner is dragged, and is not saved.
yes_box() {
  move_to 9 122
  xdotool click 1
}
click_at 28 66
yes_box
click_at 60 10
move_to 130 50
wait_until pixel_is 95 10 "255 255 255" # the selection's outline
xdotool click 1
xdotool type pic
xdotool key Return
wait_until test -f PIC.BSV
(($(stat -c %s PIC.BSV) == 58891)) || fail "PIC.BSV is $(stat -c %s PIC.BSV) bytes"
width=$(($(byte_at PIC.BSV 7) + 256 * $(byte_at PIC.BSV 8)))
height=$(($(byte_at PIC.BSV 9) + 256 * $(byte_at PIC.BSV 10)))
((width == 71 * 8 && height == 41)) ||
  fail "PIC.BSV holds a block of $width / 8 x $height, not 71 x 41"
colour=$(byte_at PIC.BSV $((11 + (20 - 10) * 71 + 80 - 60)))
((colour != 0)) || fail "PIC.BSV: the dot at (80, 20) is colour 0"
[[ $(byte_at PIC.BSV $((11 + (30 - 10) * 71 + 100 - 60))) == "$colour" ]] ||
  fail "PIC.BSV: the dot at (100, 30) is missing"
[[ $(byte_at PIC.BSV $((11 + 95 - 60))) == 0 ]] ||
  fail "PIC.BSV: the outline was saved"

# Erase the canvas: the dots go.
click_at 9 66
yes_box
for dot in "${dots[@]}"; do wait_until pixel_is $dot "0 0 0"; done

# Load the picture back: its corner at the canvas's, so the dot saved at
# (80, 20) comes back at (51 + 20, 1 + 10).
click_at 9 85
yes_box
xdotool type pic
xdotool key Return
wait_until pixel_is 71 11 "$swatch"
wait_until pixel_is 91 21 "$swatch"
shot
[[ $(pixel_of_last_shot 80 20) == "0 0 0" ]] ||
  fail "the erased dot at (80, 20) is back"

quit_session
echo "window_commands: all checks passed"
