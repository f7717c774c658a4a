#!/usr/bin/env bash
# How close `kelmor-bsv from-png` comes to five kinds of image (a plasma, a
# photo, a logo with transparency, a 256-colour GIF, a grey ramp), beside
# ImageMagick's `-remap` onto the same 256 display colours when ImageMagick
# is installed: the mean CIEDE2000 difference from the source over black,
# without dithering pixel by pixel, with dithering after a small blur of both
# (how dithered pixels look together). Lower is closer.
# usage: bench/color_map.sh BUILD   (a build with -DKELMOR_BENCH=ON)
set -euo pipefail
build=$(realpath "${1:?usage: bench/color_map.sh BUILD}")
bsv=$build/kelmor-bsv
error=$build/bench/color_error
[ -x "$bsv" ] && [ -x "$error" ] ||
  { echo "color_map: no kelmor-bsv or bench/color_error in $build" >&2; exit 1; }
command -v convert >/dev/null ||
  { echo "color_map: ImageMagick (convert) is needed for the test images" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The images, all drawn by ImageMagick from its own built-in pictures.
convert -seed 19 -size 269x199 plasma:fractal -depth 8 plasma.png
convert rose: -filter Lanczos -resize 269x199 -depth 8 photo.png
convert -size 269x199 xc:none -fill 'rgb(48,112,192)' -draw 'circle 90,100 90,20' \
  -fill 'rgb(230,160,40)' -draw 'roundrectangle 130,60 255,140 20,20' \
  -fill 'rgba(200,40,60,0.5)' -draw 'polygon 20,190 134,120 248,190' \
  -depth 8 logo.png
convert wizard: -resize 269x199 -colors 256 gif.gif
convert gif.gif -define png:color-type=3 gif.png
convert -size 269x199 gradient:black-white -depth 8 -type TrueColor ramp.png
"$error" --palette palette.png

printf '%-8s %14s %14s %16s %16s\n' image "KELMOR plain" "IM plain" \
  "KELMOR dither" "IM dither"
for image in plasma photo logo gif ramp; do
  flat=${image}_flat.png  # the source over black, as both are measured
  convert "$image.png" -background black -alpha remove -alpha off "$flat"
  "$bsv" from-png "$image.png" -o plain.bsv >/dev/null
  "$bsv" to-png PLAIN.BSV -o kelmor_plain.png >/dev/null
  "$bsv" from-png "$image.png" -o dither.bsv --dither >/dev/null
  "$bsv" to-png DITHER.BSV -o kelmor_dither.png >/dev/null
  convert "$flat" +dither -remap palette.png im_plain.png
  convert "$flat" -dither FloydSteinberg -remap palette.png im_dither.png
  read -r kp _ < <("$error" "$flat" kelmor_plain.png)
  read -r ip _ < <("$error" "$flat" im_plain.png)
  read -r _ kd < <("$error" "$flat" kelmor_dither.png)
  read -r _ id < <("$error" "$flat" im_dither.png)
  printf '%-8s %14s %14s %16s %16s\n' "$image" "$kp" "$ip" "$kd" "$id"
done
