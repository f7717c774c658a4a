#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` in the build tree, its contents, its
# runtime dependencies (from dpkg-shlibdeps), and lintian's verdict (no
# errors, no warnings) when lintian is installed.
set -euo pipefail
kelmor=$1
build=$(dirname "$kelmor")
[ -x "$build/kelmor-bsv" ] || { echo "built without kelmor-bsv" >&2; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" > "$work/cpack.log" 2>&1) ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/kelmor_*_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' > "$work/contents"
for path in usr/bin/kelmor usr/bin/kelmor-bsv usr/share/kelmor/TOOL.ICO \
            usr/share/kelmor/DEFAULT0.PAL usr/share/kelmor/DEFAULTF.PAL \
            usr/share/kelmor/KELMOR.DOC usr/share/man/man1/kelmor.1.gz \
            usr/share/man/man1/kelmor-bsv.1.gz \
            usr/share/man/man5/kelmor-script.5.gz \
            usr/share/applications/kelmor.desktop \
            usr/share/doc/kelmor/copyright usr/share/doc/kelmor/changelog.gz \
            usr/share/doc/kelmor/README.md usr/share/doc/kelmor/KELMOR.DOC \
            usr/share/mime/packages/kelmor.xml \
            usr/share/thumbnailers/kelmor.thumbnailer \
            usr/share/metainfo/org.kelmor.kelmor.metainfo.xml \
            usr/share/icons/hicolor/16x16/apps/kelmor.png \
            usr/share/icons/hicolor/48x48/apps/kelmor.png \
            usr/share/icons/hicolor/256x256/apps/kelmor.png \
            usr/libexec/kelmor/kelmor-start; do
  grep -qx "$path" "$work/contents" || fail "$path not in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libpng16-16; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
dpkg-deb -x "$deb" "$work/root"
grep -qx 'Exec="/usr/libexec/kelmor/kelmor-start" %f' \
  "$work/root/usr/share/applications/kelmor.desktop" || fail "the entry's Exec line"
grep -q 'exec "/usr/bin/kelmor"' "$work/root/usr/libexec/kelmor/kelmor-start" ||
  fail "the launcher's program"
if command -v lintian >/dev/null; then
  # Errors and warnings only: the build tree's own flags leave lintian's
  # notes on hardening, which scripts/build-deb.sh answers.
  lintian --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1 ||
    fail "lintian: $(grep -E '^[EW]:' "$work/lintian.log" || cat "$work/lintian.log")"
fi
echo "package $(basename "$deb"): ok"
