#!/usr/bin/env bash
# CI: the .deb as a user gets it: installed with apt on this machine, run
# the way the menu entry runs it, then removed again. Needs a built tree
# (scripts/test.sh) and root or sudo; skipped where kelmor is installed
# already, so that no one's own installation is replaced.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KELMOR_BUILD_DIR:-$root/build}
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if dpkg-query -W -f='${Status}' kelmor 2>/dev/null | grep -q 'ok installed'; then
  echo "ci-converter: kelmor is installed here already; not replacing it"
  exit 0
fi
work=$(mktemp -d)
trap '$sudo apt-get purge -y -qq kelmor >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >/dev/null)
deb=$(ls "$work"/kelmor_*.deb)
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -y -qq "$deb" >/dev/null
kelmor --help | grep -q -- '--replay' || fail "kelmor --help"
kelmor-bsv info /usr/share/kelmor/TOOL.ICO || fail "kelmor-bsv info"
man -w kelmor-bsv >/dev/null || fail "man kelmor-bsv"
# As the menu starts it: the entry's command, in the user's home.
command=$(sed -n 's/^Exec="\(.*\)"$/\1/p' /usr/share/applications/kelmor.desktop)
[ -x "$command" ] || fail "the menu entry's command: '$command'"
mkdir "$work/home"
printf '0 text started.txt\n1 end\n' > "$work/start.txt"
(cd / && HOME=$work/home "$command" --replay "$work/start.txt")
[ -f "$work/home/started.txt" ] || fail "the menu entry did not start kelmor at home"
grep -q 'KELMOR' "$work/home/started.txt" || fail "no welcome text"
echo "ci-converter: the package installs, runs from its menu entry's command, and goes"
