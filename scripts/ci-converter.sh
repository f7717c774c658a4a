#!/usr/bin/env bash
# CI: the .deb as a user gets it: built as a distribution builds it
# (scripts/build-deb.sh, into build-deb/), accepted by lintian without errors
# or warnings, installed with apt on this machine, run the way the menu entry
# runs it, then removed again. Needs root or sudo; skipped where kelmor is
# installed already, so that no one's own installation is replaced.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if dpkg-query -W -f='${Status}' kelmor 2>/dev/null | grep -q 'ok installed'; then
  echo "ci-converter: kelmor is installed here already; not replacing it"
  exit 0
fi
work=$(mktemp -d)
trap '$sudo apt-get purge -y -qq kelmor >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

deb=$("$root/scripts/build-deb.sh")
lintian --fail-on error,warning "$deb" || fail "lintian"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq "$deb" >/dev/null
kelmor --help | grep -q -- '--replay' || fail "kelmor --help"
kelmor-bsv info /usr/share/kelmor/TOOL.ICO || fail "kelmor-bsv info"
man -w kelmor-bsv >/dev/null || fail "man kelmor-bsv"
man -w 5 kelmor-script >/dev/null || fail "man 5 kelmor-script"
[ -f /usr/share/doc/kelmor/copyright ] || fail "no copyright file"
# As the menu starts it: the entry's command, in the user's home.
command=$(sed -n 's/^Exec="\([^"]*\)".*$/\1/p' /usr/share/applications/kelmor.desktop)
[ -x "$command" ] || fail "the menu entry's command: '$command'"
mkdir "$work/home"
printf '0 text started.txt\n1 end\n' > "$work/start.txt"
(cd / && HOME=$work/home "$command" --replay "$work/start.txt")
[ -f "$work/home/started.txt" ] || fail "the menu entry did not start kelmor at home"
grep -q 'KELMOR' "$work/home/started.txt" || fail "no welcome text"
echo "ci-converter: the package installs, runs from its menu entry's command, and goes"
