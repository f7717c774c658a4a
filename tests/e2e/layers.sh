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
platform platform/view/enlarger.h    hosts/shared/script.h
mouse    mouse/mouse.h               storage/pictures.h
storage  storage/pictures.h          core/program.h
core     core/program.h              tools/fill_tool.h
tools    tools/fill_tool.h           commands/confirm.h
tools    core/regions.h              app/toolbox.h
commands commands/confirm.h          tools/fill_tool.h
commands storage/pictures.h          app/toolbox.h
app      app/toolbox.h               hosts/replay/script_host.h
app      tools/fill_tool.h           hosts/desktop/window.h
convert  convert/picture_verdict.h   core/program.h
shared   hosts/shared/script.h       storage/pictures.h
shared   hosts/shared/recorder.h     hosts/replay/script_host.h
replay   hosts/replay/script_host.h  core/program.h
replay   hosts/shared/handover.h     hosts/desktop/window.h
desktop  hosts/desktop/desktop_host.h hosts/web/web_host.h
desktop  app/startup.h               convert/picture_verdict.h
TABLE
echo "layers: ok"
