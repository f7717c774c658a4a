#!/usr/bin/env bash
# kelmor-bsv end to end: round trips between the program's picture files and
# PNG, `info` over fixtures, and refusals that leave nothing behind.
set -euo pipefail
kelmor=$1
source=$2
build=$(dirname "$kelmor")
bsv=$build/kelmor-bsv
[ -x "$bsv" ] || { echo "no kelmor-bsv in $build" >&2; exit 77; }
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
# The block's pixels of a picture file: the data after the 4-byte block
# header, width x height bytes.
pixels() {
  local words
  read -r -a words < <(od -An -tu2 -j7 -N4 "$1")
  tail -c +12 "$1" | head -c $((words[0] / 8 * words[1]))
}
# Runs the converter; its exit status in $status, its messages in err.txt.
convert_bsv() {
  set +e
  "$bsv" "$@" > out.txt 2> err.txt
  status=$?
  set -e
}

# Pictures saved by the program: a pencil stroke writes the undo picture,
# then the save command writes the rectangle (120, 20)-(250, 100) as PIC.BSV.
cat > stroke.txt <<'SCRIPT'
5 key Enter
20 mouse 200 60
21 press left
30 mouse 300 90
40 mouse 400 20
41 release left
50 mouse 56 66
51 press left
52 release left
60 mouse 30 122
61 press left
62 release left
70 mouse 240 20
71 press left
72 release left
80 mouse 500 100
81 press left
82 release left
90 type pic
91 key Enter
100 end
SCRIPT
"$kelmor" --replay stroke.txt
[ -f OOPS.BSV ] || fail "the replay saved no OOPS.BSV"
[ -f PIC.BSV ] || fail "the replay's save command wrote no PIC.BSV"
cp "$build/TOOL.ICO" "$build/DEFAULT5.PAL" .

# Round trips, one a line: picture file -> to-png -> from-png keeps the block.
for picture in OOPS.BSV PIC.BSV TOOL.ICO DEFAULT5.PAL; do
  "$bsv" to-png "$picture" -o "rt-$picture.png" >/dev/null
  "$bsv" from-png "rt-$picture.png" -o "rt-$picture.bsv" >/dev/null
  back=rt-$picture.bsv
  cmp -s <(pixels "$picture") <(pixels "$back") || fail "round trip of $picture"
  [ "$(stat -c %s "$back")" -eq 58891 ] || fail "$back is not 58,891 bytes"
done
# An indexed PNG with the display palette -> from-png -> to-png: same indices
# (the PNGs come out byte for byte the same).
"$bsv" from-png rt-OOPS.BSV.png -o again.bsv >/dev/null
"$bsv" to-png again.bsv -o again.png >/dev/null
cmp -s again.png rt-OOPS.BSV.png || fail "indices changed through from-png"
# The toolbox in true colour maps back onto the same indices.
convert rt-TOOL.ICO.png -define png:color-type=2 PNG24:tool-rgb.png
"$bsv" from-png tool-rgb.png -o TOOLRGB.BSV >/dev/null
cmp -s <(pixels TOOL.ICO) <(pixels TOOLRGB.BSV) || fail "RGB toolbox mapping"
# A photo-like gradient maps; dithering changes it.
convert -size 200x150 gradient:'#ff8000-#0040ff' gradient.png
"$bsv" from-png gradient.png -o plain.bsv >/dev/null
"$bsv" from-png gradient.png -o dither.bsv --dither >/dev/null
"$bsv" info plain.bsv dither.bsv >/dev/null || fail "gradients do not load"
! cmp -s plain.bsv dither.bsv || fail "--dither made no difference"
# Scaled and 4:3 output sizes.
"$bsv" to-png OOPS.BSV -o big.png --scale 3 >/dev/null
"$bsv" to-png OOPS.BSV -o shown.png --scale 2 --aspect >/dev/null
[ "$(identify -format '%w %h' big.png)" = "804 402" ] || fail "--scale 3 size"
[ "$(identify -format '%w %h' shown.png)" = "536 322" ] || fail "--aspect size"
# The 4:3 picture in whole pixels of the display's colours: an indexed PNG
# holding no colour the picture lacks, at five times each pixel 5 x 6.
colours() { convert "$1" -unique-colors txt:- | tail -n +2 | awk '{print $3}' | sort; }
[ "$(identify -format '%[png:IHDR.color-type-orig]' shown.png)" = 3 ] ||
  fail "--aspect is not an indexed PNG"
cmp -s <(colours rt-OOPS.BSV.png) <(colours shown.png) || fail "--aspect blends colours"
"$bsv" to-png TOOL.ICO -o five.png --scale 5 --aspect >/dev/null
convert rt-TOOL.ICO.png -sample 500%x600% five-expected.png
[ "$(compare -metric AE five.png five-expected.png null: 2>&1)" = 0 ] ||
  fail "--scale 5 --aspect is not 5 x 6 blocks"
# Thumbnails: the longer side at most N, the 4:3 shape kept.
while read -r size expected; do
  "$bsv" to-png OOPS.BSV -o thumb.png --aspect --size "$size" >/dev/null
  [ "$(identify -format '%w %h' thumb.png)" = "$expected" ] ||
    fail "--size $size: $(identify -format '%w %h' thumb.png)"
done <<'SIZES'
128 128 77
256 256 154
1024 804 482
SIZES
# The default output name: the input's with .png; upper case for from-png.
"$bsv" to-png OOPS.BSV >/dev/null && [ -f OOPS.png ] || fail "default to-png name"
cp gradient.png cat.png
"$bsv" from-png cat.png >/dev/null && [ -f CAT.BSV ] || fail "default from-png name"
echo "round trips: ok"

# info over fixtures: the verdict and the exit status of each.
head -c 6 OOPS.BSV > SHORT.BSV
: > EMPTY.BSV
cp OOPS.BSV WIDE.BSV
printf '\x70\x08' | dd of=WIDE.BSV bs=1 seek=7 conv=notrunc status=none  # 270 wide
gzip -9nc "$source/data/KELMOR.DOC" | head -c 3000 > RANDOM.BSV
while read -r file expected; do
  convert_bsv info "$file"
  case "$expected" in
    ok) [ "$status" -eq 0 ] && grep -q '; loads and draws at (51, 1)$' out.txt ||
          fail "info $file: $status $(cat out.txt err.txt)" ;;
    *) [ "$status" -eq 1 ] && grep -q "; failure $expected" out.txt ||
          fail "info $file: $status $(cat out.txt err.txt)" ;;
  esac
done <<'CASES'
OOPS.BSV ok
SHORT.BSV 54: too short for its header
EMPTY.BSV 54: too short for its header
WIDE.BSV 5: does not fit at (51, 1)
RANDOM.BSV
CASES
# Files of other kinds are said to be no KELMOR picture.
convert_bsv info "$source/README.md" gradient.png
[ "$status" -eq 1 ] && [ "$(grep -c ': not a KELMOR picture (' out.txt)" -eq 2 ] ||
  fail "info on a text and a PNG: $(cat out.txt)"
convert_bsv info OOPS.BSV MISSING.BSV
[ "$status" -eq 1 ] && grep -qx 'kelmor-bsv: MISSING.BSV: missing' err.txt ||
  fail "info of a missing file: $(cat err.txt)"
echo "info: ok"

# Refusals: one line naming the file and the cause, status 1, nothing left.
mkdir refuse && cd refuse
convert -size 300x10 xc:red large.png
echo 'not a picture' > text.png
head -c 100 ../gradient.png > cut.png
mkdir locked && chmod 555 locked
listing=$(ls -A . locked)
while IFS='|' read -r arguments message; do
  # shellcheck disable=SC2086
  convert_bsv $arguments
  [ "$status" -eq 1 ] || fail "$arguments: exit $status"
  grep -q "^kelmor-bsv: $message" err.txt || fail "$arguments: $(cat err.txt)"
  rm out.txt err.txt
done <<'CASES'
from-png large.png|large.png: too large (300 × 10 pixels; the largest picture drawn at (51, 1) is 269 × 199)
from-png text.png|text.png: not a PNG
from-png cut.png|cut.png: damaged PNG
from-png none.png|none.png: missing
to-png text.png -o x.png|text.png: not a picture the program loads
CASES
# A directory we may not write (root may write anything: run as nobody).
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$work" "$work/refuse"
  chmod 644 ../OOPS.BSV
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
set +e
"${as_user[@]}" "$bsv" to-png ../OOPS.BSV -o locked/X.png 2> ../locked.err
status=$?
set -e
[ "$status" -eq 1 ] &&
  [ "$(cat ../locked.err)" = 'kelmor-bsv: locked/X.png: cannot write: Permission denied' ] ||
  fail "locked directory: $status $(cat ../locked.err)"
# A file-size limit: a failed write said in one line, not a silent kill.
set +e
(ulimit -f 8; exec env --default-signal=XFSZ "$bsv" to-png ../OOPS.BSV -o big.png --scale 16) 2> ../limit.err
status=$?
set -e
[ "$status" -eq 1 ] &&
  [ "$(cat ../limit.err)" = 'kelmor-bsv: big.png: cannot write: File too large' ] ||
  fail "file-size limit: $status $(cat ../limit.err)"
[ "$(ls -A . locked)" = "$listing" ] ||
  fail "a refusal left files behind: $(diff <(echo "$listing") <(ls -A . locked))"
echo "refusals: ok"

# Bad arguments: the usage line and status 2; --help status 0.
convert_bsv to-png
[ "$status" -eq 2 ] && grep -q '^usage: kelmor-bsv ' err.txt || fail "usage: $(cat err.txt)"
convert_bsv --help
[ "$status" -eq 0 ] && grep -q -- '--dither' out.txt || fail "--help"
echo "arguments: ok"
