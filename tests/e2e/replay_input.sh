#!/usr/bin/env bash
# What `kelmor --replay` takes as its script: a regular file only, refused at
# once otherwise (a pipe with no writer must not hang it), with one line on
# standard error and exit status 2; messages about a script's words stay
# short however long the word.
set -euo pipefail
kelmor=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

refused() { # SCRIPT EXPECTED_LINE
  local status=0
  timeout 10 "$kelmor" --replay "$1" 2>err.txt >/dev/null || status=$?
  [ "$status" -eq 2 ] || fail "$1: exit status $status"
  [ "$(wc -l <err.txt)" -eq 1 ] || fail "$1: $(cat err.txt)"
  [ "$(cat err.txt)" = "$2" ] || fail "$1: $(cat err.txt)"
}

mkfifo pipe
mkdir folder
not_file="not a regular file (a script is read from a file)"
refused pipe "kelmor: pipe: $not_file"
refused folder "kelmor: folder: $not_file"
refused /dev/null "kelmor: /dev/null: $not_file"

word=$(head -c 100000 /dev/zero | tr '\0' 'x')
printf '0 key %s\n' "$word" >long.txt
refused long.txt "kelmor: long.txt:1: unknown key '$(head -c 80 /dev/zero | tr '\0' 'x')…'"
# A name the system refuses as too long stops the run where it is written.
printf '0 key Enter\n10 snap %s.png\n' "$word" >snap.txt
status=0
"$kelmor" --replay snap.txt 2>err.txt || status=$?
[ "$status" -eq 1 ] || fail "snap: exit status $status"
# One line, the name cut at 1,024 characters.
[ "$(wc -l <err.txt)" -eq 1 ] && [ "$(wc -c <err.txt)" -lt 1200 ] ||
  fail "snap: $(head -c 300 err.txt)"
echo "replay input: ok"
