#!/usr/bin/env bash
# A whole session through `kelmor --replay`: the welcome text, the position
# readout, a pencil click that writes the undo picture, and the quit cell.
set -euo pipefail
kelmor=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

cat > session.txt <<'SCRIPT'
# welcome text up, then any key
1 text welcome.txt
5 key Enter
# pointer at column 150, row 60 of the screen
20 mouse 300 60
30 text readout.txt
40 press left
41 release left
# quit cell
60 mouse 20 10
61 press left
SCRIPT

"$kelmor" --replay session.txt
status=$?
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$status" -eq 0 ] || fail "exit status $status"

grep -qx 'Welcome to KELMOR : The Morvelline Graphics Generator! *' welcome.txt ||
  fail "welcome line missing: $(head -1 welcome.txt)"
grep -q '^Please refer to KELMOR.DOC for commands\. *$' welcome.txt ||
  fail "manual line missing"
sed -n 24p readout.txt | grep -qx ' 99  59  *' || fail "readout: '$(sed -n 24p readout.txt)'"

[ -f OOPS.BSV ] || fail "no OOPS.BSV"
[ "$(stat -c %s OOPS.BSV)" -eq 58891 ] || fail "OOPS.BSV size $(stat -c %s OOPS.BSV)"
header=$(od -An -tx1 -N11 OOPS.BSV | tr -s ' ' | sed 's/^ //')
case "$header" in
  "fd "??" "??" 36 00 04 e6 60 08 86 00") ;;
  *) fail "OOPS.BSV header: $header" ;;
esac
echo "replay session: ok"

# Refusals: a malformed script names its line; unknown options print usage.
printf '0 key Enter\n5 mouse 700 10\n' > bad.txt
set +e
"$kelmor" --replay bad.txt 2> bad.err; bad=$?
"$kelmor" --bogus 2> usage.err; usage=$?
printf '0 key Enter\n# outside\n5 snap /tmp/kelmor-replay-escape.png\n' > out.txt
"$kelmor" --replay out.txt 2> out.err; out=$?
"$kelmor" --help > help.out; help=$?
set -e
[ "$bad" -eq 2 ] || fail "malformed script: exit $bad"
grep -q 'bad.txt:2:' bad.err || fail "malformed script message: $(cat bad.err)"
[ "$out" -eq 2 ] || fail "absolute output: exit $out"
grep -q "out.txt:3: snap FILE '/tmp/kelmor-replay-escape.png' is an absolute path" out.err ||
  fail "absolute output message: $(cat out.err)"
[ ! -e /tmp/kelmor-replay-escape.png ] || fail "absolute output written"
[ "$usage" -eq 2 ] || fail "unknown option: exit $usage"
grep -q 'Usage: kelmor' usage.err || fail "no usage line: $(cat usage.err)"
[ "$help" -eq 0 ] && grep -q -- '--replay' help.out || fail "--help"
echo "refusals: ok"
