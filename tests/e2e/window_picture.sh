#!/usr/bin/env bash
# The window started on a picture, as "Open with" starts it: after the
# welcome key the picture is on the canvas, read from the path given, and
# the working files stay in the directory the program runs in; a file that
# is no picture gives the load's message, then a normal canvas. Ctrl+F5's
# scaled picture is the window at its size.
# Usage: window_picture.sh KELMOR_BINARY SOURCE_DIR. Exit 77 when the tools
# are missing.
source "$(dirname "$0")/lib/window.sh"

# The toolbox picture, 39 x 127, under a name of its own elsewhere.
mkdir "$work/album"
cp "$(dirname "$kelmor")/TOOL.ICO" "$work/album/My Tools.bsv"
start_session run "$work/album/My Tools.bsv"
# Its pixels at the canvas corner (51, 1) are the toolbox's at (0, 0).
shot
for spot in "9 9" "25 40" "30 100" "9 120"; do
  read -r x y <<<"$spot"
  toolbox=$(pixel_of_last_shot "$x" "$y")
  [[ $(pixel_of_last_shot $((51 + x)) $((1 + y))) == "$toolbox" ]] ||
    fail "the picture at the canvas: ($((51 + x)), $((1 + y))) is not ($x, $y)'s $toolbox"
done
# Ctrl+F5: the indexed screen and the window at its own size.
xdotool key ctrl+F5
wait_until test -f kelmor-001-scaled.png
eval "$(xdotool getwindowgeometry --shell "$win")"
[[ $(identify -format '%w %h' kelmor-001-scaled.png) == "$WIDTH $HEIGHT" ]] ||
  fail "the scaled screenshot is $(identify -format '%w %h' kelmor-001-scaled.png), the window ${WIDTH}x$HEIGHT"
quit_session
[[ ! -e "$work/album/OOPS.BSV" ]] || fail "a working file beside the picture"

# A file that is no picture: the load's own message, then the canvas.
printf 'hello\n' > "$work/album/note.bsv"
start_session bad "$work/album/note.bsv"
wait_until grep -q 'note.bsv' "$work/bad.out"
sleep 0.2
xdotool key space # dismisses the message
sleep 0.2
shot
middle 100 60
[[ $(rgb_at "$mx" "$my") == "0 0 0" ]] || fail "the canvas is not empty"
quit_session
echo "window_picture: all checks passed"
