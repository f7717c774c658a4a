#!/usr/bin/env bash
# Each layer library sees only its own folders and those below it: through a
# layer's view a header of its own layer compiles and one above it does not.
set -euo pipefail
build=$(dirname "$(realpath "$1")")
views=$build/layers
cxx=${CXX:-c++}
fail() { echo "FAIL: $*" >&2; exit 1; }
compiles() {  # view header
  # From / so that the quoted include finds nothing beside the input.
  echo "#include \"$2\"" | (cd / && "$cxx" -std=c++20 -fsyntax-only -x c++ -I "$views/$1" - 2>/dev/null)
}
while read -r layer own above; do
  compiles "$layer" "$own" || fail "$layer cannot include its own $own"
  ! compiles "$layer" "$above" || fail "$layer can include $above from above it"
done <<'TABLE'
platform platform/display.h          mouse/mouse.h
platform platform/view/enlarger.h    platform/replay/script.h
script   platform/replay/script.h    storage/pictures.h
script   platform/script/script_host.h storage/pictures.h
mouse    mouse/mouse.h               storage/pictures.h
storage  storage/pictures.h          app/program.h
app      app/program.h               platform/script/script_host.h
app      storage/pictures.h          platform/sdl/window.h
TABLE
echo "layers: ok"
