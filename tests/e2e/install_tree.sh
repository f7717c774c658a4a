#!/usr/bin/env bash
# The installed tree: `cmake --install` into a scratch prefix, then the
# programs, the man pages, the menu entry and its launcher from there.
set -euo pipefail
kelmor=$1
build=$(dirname "$kelmor")
[ -x "$build/kelmor-bsv" ] || { echo "built without kelmor-bsv" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/install prefix"  # a blank, as the entry must quote
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" ||
  fail "cmake --install: $(cat "$work/install.log")"
for path in bin/kelmor bin/kelmor-bsv share/kelmor/TOOL.ICO \
            share/kelmor/DEFAULT0.PAL share/kelmor/DEFAULTF.PAL \
            share/kelmor/KELMOR.DOC share/man/man1/kelmor.1.gz \
            share/man/man1/kelmor-bsv.1.gz share/applications/kelmor.desktop \
            share/icons/hicolor/48x48/apps/kelmor.png \
            share/icons/hicolor/256x256/apps/kelmor.png \
            libexec/kelmor/kelmor-start; do
  [ -f "$prefix/$path" ] || fail "$path not installed"
done
for size in 48 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/kelmor.png
  # Square, of the theme's size, on a transparent ground.
  [ "$(identify -format '%w %h %[opaque]' "$icon")" = "$size $size false" ] ||
    fail "icon $size: $(identify -format '%w %h %[opaque]' "$icon")"
done

"$prefix/bin/kelmor" --help > "$work/kelmor.help" || fail "kelmor --help"
"$prefix/bin/kelmor-bsv" --help > "$work/kelmor-bsv.help" || fail "kelmor-bsv --help"
"$prefix/bin/kelmor-bsv" info "$prefix/share/kelmor/TOOL.ICO" > "$work/info" ||
  fail "info on the installed TOOL.ICO: $(cat "$work/info")"
grep -q '; loads and draws at (51, 1)$' "$work/info" || fail "info: $(cat "$work/info")"

# Each man page renders, and names every option of its program's --help.
for program in kelmor kelmor-bsv; do
  LC_ALL=C MANWIDTH=200 man -l "$prefix/share/man/man1/$program.1.gz" \
    2> "$work/man.err" > "$work/$program.man"
  [ -s "$work/$program.man" ] || fail "man -l $program: $(cat "$work/man.err")"
  options=$(grep -oE -- '(^|[ [,])--?[a-z][a-z-]*' "$work/$program.help" |
            sed 's/^[ [,]//' | sort -u)
  [ -n "$options" ] || fail "no options found in $program --help"
  for option in $options; do
    grep -qF -- "$option" "$work/$program.man" ||
      fail "man page of $program lacks $option"
  done
done

desktop-file-validate "$prefix/share/applications/kelmor.desktop" ||
  fail "desktop-file-validate"
grep -qx "Exec=\"$prefix/libexec/kelmor/kelmor-start\"" \
  "$prefix/share/applications/kelmor.desktop" || fail "the entry's Exec line"

# The launcher starts the program in the user's pictures directory, or home.
cat > "$work/where.txt" <<'SCRIPT'
0 text here.txt
1 end
SCRIPT
home=$work/home
mkdir -p "$home/.config" "$home/My Pictures"
echo 'XDG_PICTURES_DIR="$HOME/My Pictures"' > "$home/.config/user-dirs.dirs"
(cd / && HOME=$home XDG_CONFIG_HOME= "$prefix/libexec/kelmor/kelmor-start" \
  --replay "$work/where.txt")
[ -f "$home/My Pictures/here.txt" ] || fail "not started in the pictures directory"
rm -r "$home/.config" "$home/My Pictures"
(cd / && HOME=$home "$prefix/libexec/kelmor/kelmor-start" --replay "$work/where.txt")
[ -f "$home/here.txt" ] || fail "not started in the home directory"
echo "installed tree: ok"
