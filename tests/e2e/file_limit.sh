#!/usr/bin/env bash
# A file-size limit smaller than a picture file: the first stroke's undo
# picture fails with "File Error Number  61", the program goes on and ends
# from the quit cell, and no temporary file is left behind. The program is
# started with SIGXFSZ at its default action, as from a login shell.
set -euo pipefail
kelmor=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

cat > limit.txt <<'SCRIPT'
5 key Enter
20 mouse 300 60
40 press left
41 release left
60 text after_stroke.txt
70 key Enter
80 mouse 300 80
90 text going_on.txt
100 mouse 20 10
101 press left
SCRIPT

set +e
(ulimit -f 40; exec env --default-signal=XFSZ "$kelmor" --replay limit.txt) 2> limit.err
status=$?
set -e
[ "$status" -eq 0 ] || fail "exit status $status: $(cat limit.err)"
grep -q '^File Error Number  61 *$' after_stroke.txt ||
  fail "no disk-full message: $(sed -n 24,25p after_stroke.txt)"
# The readout of the new pointer position shows the main loop running again.
sed -n 24p going_on.txt | grep -qx ' 99  79  *' ||
  fail "main loop not going on: '$(sed -n 24p going_on.txt)'"
leftover=$(find . -name '.kelmor-*' | head -1)
[ -z "$leftover" ] || fail "temporary file left: $leftover"
[ ! -e OOPS.BSV ] || fail "a partial OOPS.BSV was written"
echo "file-size limit: ok"
