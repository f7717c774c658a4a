#!/usr/bin/env bash
# Without /proc: the shipped pictures are still found beside the executable,
# and saves still work where the unnamed temporary file cannot be linked
# (an unprivileged user without /proc), through a named one. Needs root to
# take /proc away in a mount namespace of its own; skipped otherwise.
set -euo pipefail
kelmor=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
  echo "no_proc: skipped (needs root and mount namespaces)"
  exit 77
fi
if grep -qa __asan_init "$kelmor"; then
  echo "no_proc: skipped (the sanitizers read /proc themselves)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 777 "$work"
cd "$work"
cat > stroke.txt <<'SCRIPT'
5 key Enter
20 mouse 300 60
40 press left
41 release left
60 text after_stroke.txt
SCRIPT
set +e
unshare -m sh -c 'umount -l /proc && exec setpriv --reuid=65534 --regid=65534 \
  --clear-groups "$0" --replay stroke.txt' "$kelmor" 2> err.txt
status=$?
set -e
[ "$status" -eq 0 ] || fail "exit status $status: $(cat err.txt)"
[ ! -s err.txt ] || fail "said: $(cat err.txt)"
! grep -q 'File Error' after_stroke.txt || fail "$(sed -n 24,25p after_stroke.txt)"
[ -f OOPS.BSV ] || fail "no undo picture was saved"
[ -z "$(find . -name '.kelmor-*')" ] || fail "a temporary file was left"
echo "no /proc: ok"
