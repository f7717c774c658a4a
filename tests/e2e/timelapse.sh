#!/usr/bin/env bash
# `kelmor --replay SCRIPT --timelapse OUT.gif`, checked with Pillow (which did
# not write it): every frame holds the colour numbers that `snap` pictures of
# the same replay show at the frame's time, the arrow drawn in, at two looks
# and speeds; the last frame is the final snap; snaps added to the script
# leave the GIF as it was. A screen that never changes is one frame; a name
# the replay's rules refuse is refused before the run; a GIF that cannot be
# written leaves the earlier file whole.
set -euo pipefail
kelmor=$(realpath "$1")
root=$(realpath "$2")
check=$root/tests/e2e/lib/timelapse_check.py
python=/usr/bin/python3
"$python" -c 'import PIL' 2>/dev/null || { echo "SKIP: no python3-pil"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The showcase session, ending at `end` instead of the quit cell.
sed 's/^\([0-9.]*\) press left$/&/' "$root/docs/showcase.txt" |
  sed '$ s/^\([0-9.]*\) press left$/\1 end/' > session.txt
tail -1 session.txt | grep -q ' end$' || fail "session does not end at end"

for look in "2 1 1" "5 5 6 --aspect"; do
  read -r speed pw ph aspect <<< "$look"
  rm -rf run && mkdir run && cd run
  "$kelmor" --replay ../session.txt --timelapse plain.gif --speed "$speed" ${aspect:-} ||
    fail "time-lapse at speed $speed: exit $?"
  "$python" "$check" plan ../session.txt plain.gif "$speed" snaps.txt
  rm -f ./*.BSV
  "$kelmor" --replay snaps.txt --timelapse snapped.gif --speed "$speed" ${aspect:-} ||
    fail "with snaps: exit $?"
  cmp -s plain.gif snapped.gif || fail "the snaps changed the time-lapse"
  "$python" "$check" verify ../session.txt plain.gif "$speed" "$pw" "$ph" ||
    fail "speed $speed, pixels $pw x $ph"
  cd ..
done

# The welcome text and nothing else: one frame, held.
printf '5000 end\n' > still.txt
"$kelmor" --replay still.txt --timelapse still.gif || fail "still: exit $?"
frames=$("$python" -c 'from PIL import Image; im = Image.open("still.gif"); print(im.n_frames, im.info["duration"], im.info["loop"])')
[ "$frames" = "1 1500 0" ] || fail "still: frames, hold, loop: $frames"

# Names the replay's outputs may not have, refused before the run.
mkdir sub && ln -s sub link && mkdir dir.gif
for name in /tmp/x.gif ../x.gif sub/../../x.gif link/x.gif dir.gif sub/; do
  set +e
  "$kelmor" --replay still.txt --timelapse "$name" 2> refused.err
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "$name: exit $status"
  [ "$(wc -l < refused.err)" -eq 1 ] || fail "$name: $(cat refused.err)"
  grep -q "^kelmor: --timelapse '" refused.err || fail "$name: $(cat refused.err)"
done
ls sub | grep -q . && fail "something was written: $(ls sub)"
[ ! -e OOPS.BSV ] || fail "the refused runs ran"

# A write that fails (a file-size limit below the GIF's size) keeps the
# earlier GIF whole and leaves no temporary file. The sky fill writes no
# picture file, so only the GIF meets the limit.
sed -n '/^1420.07 /q;p' session.txt > sky.txt
printf '1420.07 release left\n3000 end\n' >> sky.txt
mkdir limit && cd limit
"$kelmor" --replay ../sky.txt --timelapse whole.gif --aspect || fail "sky: exit $?"
blocks=$(($(stat -c %s whole.gif) / 2048))
[ "$blocks" -gt 2 ] || fail "the sky's GIF is only $(stat -c %s whole.gif) bytes"
cp ../still.gif kept.gif
set +e
(ulimit -f "$blocks"; exec "$kelmor" --replay ../sky.txt --timelapse kept.gif --aspect) 2> ../limit.err
status=$?
set -e
[ "$status" -eq 1 ] || fail "write failure: exit $status: $(cat ../limit.err)"
[ "$(wc -l < ../limit.err)" -eq 1 ] || fail "write failure: $(cat ../limit.err)"
grep -q "kept.gif" ../limit.err || fail "the failure does not name the file: $(cat ../limit.err)"
cmp -s ../still.gif kept.gif || fail "the earlier GIF was changed"
leftover=$(ls -A | grep -v -x -e whole.gif -e kept.gif || true)
[ -z "$leftover" ] || fail "left behind: $leftover"
cd ..
echo "time-lapse checks passed"
