#!/usr/bin/env bash
# The installed tree: `cmake --install` into a scratch prefix, then the
# programs, the man pages, the menu entry and its launcher, the pictures'
# MIME type and thumbnailer, and the metainfo from there.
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
            share/man/man1/kelmor-bsv.1.gz share/man/man5/kelmor-script.5.gz \
            share/applications/kelmor.desktop \
            share/doc/kelmor/copyright share/doc/kelmor/changelog.gz \
            share/doc/kelmor/README.md share/doc/kelmor/KELMOR.DOC \
            share/mime/packages/kelmor.xml share/thumbnailers/kelmor.thumbnailer \
            share/metainfo/org.kelmor.kelmor.metainfo.xml \
            libexec/kelmor/kelmor-start; do
  [ -f "$prefix/$path" ] || fail "$path not installed"
done
sizes="16 24 32 48 64 128 256"
for size in $sizes; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/kelmor.png
  # Square, of the theme's size, on a transparent ground.
  [ "$(identify -format '%w %h %[opaque]' "$icon")" = "$size $size false" ] ||
    fail "icon $size: $(identify -format '%w %h %[opaque]' "$icon")"
  convert "$icon" -trim +repage "$work/icon-$size.png"
done
# One picture at every size, crisp: each is the 16-pixel icon with every
# pixel repeated into a square block.
for size in $sizes; do
  drawn=$(identify -format '%w' "$work/icon-$size.png")
  convert "$work/icon-16.png" -sample "${drawn}x$drawn" "$work/icon-16-up.png"
  [ "$(compare -metric AE "$work/icon-$size.png" "$work/icon-16-up.png" null: 2>&1)" = 0 ] ||
    fail "the icon at $size is not the 16-pixel icon's picture in whole pixels"
done

"$prefix/bin/kelmor" --help > "$work/kelmor.help" || fail "kelmor --help"
"$prefix/bin/kelmor-bsv" --help > "$work/kelmor-bsv.help" || fail "kelmor-bsv --help"
for program in kelmor kelmor-bsv; do
  [ "$("$prefix/bin/$program" --version)" = "$program $("$prefix/bin/$program" -V | cut -d' ' -f2)" ] ||
    fail "$program --version"
  # Output that cannot be written is a failure, not a silent success.
  for option in --help --version; do
    if "$prefix/bin/$program" "$option" > /dev/full 2> "$work/full.err"; then
      fail "$program $option > /dev/full exits 0"
    fi
    grep -q "$program: cannot write" "$work/full.err" ||
      fail "$program $option > /dev/full: $(cat "$work/full.err")"
  done
done
"$prefix/bin/kelmor-bsv" info "$prefix/share/kelmor/TOOL.ICO" > "$work/info" ||
  fail "info on the installed TOOL.ICO: $(cat "$work/info")"
grep -q '; loads and draws at (51, 1)$' "$work/info" || fail "info: $(cat "$work/info")"

# The script format's page renders and the program's page points to it,
# with the keys and the exit statuses.
LC_ALL=C MANWIDTH=200 man -l "$prefix/share/man/man5/kelmor-script.5.gz" \
  > "$work/script.man" 2> "$work/man.err" && grep -q 'snap FILE.png' "$work/script.man" ||
  fail "man kelmor-script: $(cat "$work/man.err")"
LC_ALL=C MANWIDTH=200 man -l "$prefix/share/man/man1/kelmor.1.gz" > "$work/kelmor.man"
for text in 'kelmor-script(5)' 'Alt+Enter' 'Ctrl+F5' 'EXIT STATUS'; do
  grep -qF "$text" "$work/kelmor.man" || fail "man kelmor lacks $text"
done
! grep -q 'in the README' "$work/kelmor.man" || fail "man kelmor points to the README"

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
grep -qx "Exec=\"$prefix/libexec/kelmor/kelmor-start\" %f" \
  "$prefix/share/applications/kelmor.desktop" || fail "the entry's Exec line"
grep -qx "MimeType=image/x-kelmor-bsv;" \
  "$prefix/share/applications/kelmor.desktop" || fail "the entry's MimeType line"
appstreamcli validate --no-net \
  "$prefix/share/metainfo/org.kelmor.kelmor.metainfo.xml" > "$work/appstream.log" ||
  fail "appstreamcli validate: $(cat "$work/appstream.log")"

# The desktop's MIME database names the pictures by name and by content
# (a picture under another name too); other files keep their own types.
update-mime-database "$prefix/share/mime" 2> "$work/mime.log" ||
  fail "update-mime-database: $(cat "$work/mime.log")"
mkdir "$work/files"
cp "$prefix/share/kelmor/TOOL.ICO" "$work/files/CAT.BSV"
cp "$prefix/share/kelmor/TOOL.ICO" "$work/files/tool.ico"
cp "$prefix/share/kelmor/TOOL.ICO" "$work/files/named.png"
convert -size 4x4 xc:red "$work/files/red.png"
while read -r file type; do
  got=$(XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME="$work/none" \
        XDG_CURRENT_DESKTOP= xdg-mime query filetype "$work/files/$file" 2>/dev/null)
  [ "$got" = "$type" ] || fail "xdg-mime query filetype $file: '$got', not $type"
done <<'TYPES'
CAT.BSV image/x-kelmor-bsv
tool.ico image/x-kelmor-bsv
named.png image/x-kelmor-bsv
red.png image/png
TYPES

# The thumbnailer's own command line, as a file manager runs it: the 4:3
# picture, its longer side at most the size asked.
command=$(sed -n 's/^Exec=//p' "$prefix/share/thumbnailers/kelmor.thumbnailer")
for size in 128 256; do
  line=${command//%i/$work/files/CAT.BSV}
  line=${line//%o/$work/thumb-$size.png}
  line=${line//%s/$size}
  # shellcheck disable=SC2086
  PATH="$prefix/bin:$PATH" $line > /dev/null || fail "thumbnailer: $line"
  # TOOL.ICO's block is 39 x 127: 127 rows of 1.2 pixels are 152.4 tall,
  # shrunk to fit 128, and at 256 not yet enlarged to a whole double.
  expected=$([ "$size" = 128 ] && echo "33 128" || echo "39 152")
  [ "$(identify -format '%w %h' "$work/thumb-$size.png")" = "$expected" ] ||
    fail "thumbnail $size: $(identify -format '%w %h' "$work/thumb-$size.png")"
done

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
# Given a picture, it starts in the picture's directory, the picture's name
# passed on as it is there.
mkdir "$work/album"
cat > "$work/fake" <<'FAKE'
#!/bin/sh
pwd > where; printf '%s\n' "$@" > arguments
FAKE
chmod +x "$work/fake"
sed "s|exec \"[^\"]*/kelmor\"|exec \"$work/fake\"|" \
  "$prefix/libexec/kelmor/kelmor-start" > "$work/start" && chmod +x "$work/start"
(cd / && HOME=$home "$work/start" "$work/album/-odd name.bsv")
[ "$(cat "$work/album/where")" = "$work/album" ] || fail "not started beside the picture"
[ "$(cat "$work/album/arguments")" = "$(printf -- '--\n-odd name.bsv')" ] ||
  fail "the picture's name: $(cat "$work/album/arguments")"
echo "installed tree: ok"
