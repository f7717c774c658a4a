#!/usr/bin/env bash
# The replay's outputs are written whole or not at all: a file-size limit
# leaves the earlier file as it was, a hard link to a file outside the
# directory is replaced rather than written through, and a name holding a
# control character is refused before the run.
set -euo pipefail
kelmor=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
cd "$work/run"
fail() { echo "FAIL: $*" >&2; exit 1; }

seq 1 20000 > keep.txt
printf '0 text keep.txt\n' > limit.txt
set +e
(ulimit -f 1; exec env --default-signal=XFSZ "$kelmor" --replay limit.txt) 2> err.txt
status=$?
set -e
[ "$status" -eq 1 ] || fail "file-size limit: exit status $status"
[ "$(cat err.txt)" = "kelmor: limit.txt: line 1: keep.txt: cannot write: File too large" ] ||
  fail "file-size limit: $(cat err.txt)"
[ "$(wc -l < keep.txt)" -eq 20000 ] || fail "keep.txt was cut to $(wc -c < keep.txt) bytes"
[ -z "$(find . -name '.kelmor-*')" ] || fail "a temporary file was left"

echo outside > ../outside.txt
ln ../outside.txt out.txt
printf '0 text out.txt\n' > link.txt
"$kelmor" --replay link.txt || fail "hard link: exit status $?"
[ "$(cat ../outside.txt)" = outside ] || fail "the file outside was written through"
[ "$(wc -l < out.txt)" -eq 25 ] || fail "out.txt is not the text dump"

printf '0 text a\033[2Jb\n' > escape.txt
set +e
"$kelmor" --replay escape.txt 2> err.txt
status=$?
set -e
[ "$status" -eq 2 ] || fail "control character: exit status $status"
grep -qF "escape.txt:1: text FILE 'a\\x1B[2Jb' holds a control character" err.txt ||
  fail "control character: $(cat -v err.txt)"
[ -z "$(find . -name 'a*b')" ] || fail "a file with the control character was made"
echo "replay outputs: ok"
