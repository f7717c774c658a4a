#!/usr/bin/env bash
# The recording's checks: a pipe or a directory as --record's FILE is
# refused at once, before any window, without waiting on the pipe; a
# recording that cannot be written (a file-size limit) is said on standard
# error, gives exit status 1 and leaves the earlier file as it was.
# Usage: window_record.sh KELMOR_BINARY SOURCE_DIR. Exit 77 when the tools
# are missing.
source "$(dirname "$0")/lib/window.sh"

cd "$work"
mkfifo pipe
mkdir folder
for target in pipe folder; do
  status=0
  timeout 10 "$kelmor" --record "$target" 2>err.txt || status=$?
  ((status == 1)) || fail "--record $target: exit status $status"
  [[ $(cat err.txt) == "kelmor: $target: cannot write: "* ]] ||
    fail "--record $target: $(cat err.txt)"
  [[ -z $(find . -name '.kelmor-*') ]] || fail "--record $target left a file"
done

echo "an earlier recording" > rec.txt
# Standard error through a pipe: the limit stops the writing of any file.
mkfifo err.pipe
cat err.pipe > err.txt &
(ulimit -f 0; exec "$kelmor" --record rec.txt) >/dev/null 2>err.pipe &
pid=$!
wait_until find_window
kill "$pid"
status=0
wait "$pid" || status=$?
pid=
wait
((status == 1)) || fail "an unwritable recording: exit status $status"
[[ $(cat err.txt) == "kelmor: rec.txt: cannot write: File too large" ]] ||
  fail "an unwritable recording: $(cat err.txt)"
[[ $(cat rec.txt) == "an earlier recording" ]] || fail "the earlier file changed"
[[ -z $(find . -name '.kelmor-*') ]] || fail "a temporary file was left"
echo "recording checks: ok"
