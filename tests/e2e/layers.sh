#!/usr/bin/env bash
# Each layer library sees only its own folders and those below it: through a
# layer's view a header of its own layer compiles and one above it does not.
# Only the desktop host's view lets SDL through, in any spelling, and only the
# page's view emscripten's headers.
set -euo pipefail
build=$(dirname "$(realpath "$1")")
views=$build/layers
cxx=${CXX:-c++}
fail() { echo "FAIL: $*" >&2; exit 1; }
compiles() {  # view header [flags...]
  # From / so that the quoted include finds nothing beside the input.
  local view=$1 header=$2
  shift 2
  echo "#include \"$header\"" | (cd / && "$cxx" -std=c++20 -fsyntax-only -x c++ -I "$views/$view" "$@" - 2>/dev/null)
}
stopped() {  # view header [flags...]: refused by the view's stop header
  local view=$1 header=$2
  shift 2
  local out
  out=$(echo "#include $header" | (cd / && "$cxx" -std=c++20 -fsyntax-only -x c++ -I "$views/$view" "$@" - 2>&1)) && return 1
  grep -q "only hosts/[a-z]*/ includes" <<<"$out"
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
shared   hosts/shared/script.h       core/program.h
shared   storage/file_replace.h      convert/picture_verdict.h
shared   hosts/shared/recorder.h     hosts/replay/script_host.h
replay   hosts/replay/script_host.h  core/program.h
replay   hosts/shared/handover.h     hosts/desktop/window.h
desktop  hosts/desktop/desktop_host.h hosts/web/web_host.h
desktop  app/startup.h               convert/picture_verdict.h
web      hosts/web/dom_keys.h        hosts/desktop/window.h
web      convert/picture_verdict.h   hosts/desktop/desktop_host.h
web      hosts/replay/script_host.h  hosts/desktop/presenter.h
TABLE

# The SDL include folder as SDL's own build flags give it, when installed.
sdl_flags=()
if sdl_cflags=$(pkg-config --cflags sdl2 2>/dev/null); then
  read -r -a sdl_flags <<<"$sdl_cflags"
fi
sdl_spellings=('<SDL.h>' '<SDL2/SDL.h>' '"SDL_video.h"' '<SDL_events.h>'
               '<SDL2/SDL_render.h>' '<SDL/SDL.h>')
emscripten_spellings=('<emscripten.h>' '<emscripten/emscripten.h>'
                      '<emscripten/html5.h>')
for layer in platform mouse storage core tools commands app convert shared \
             replay timelapse desktop web; do
  [ -d "$views/$layer" ] || fail "no view for $layer"
  if [ "$layer" != desktop ]; then
    for header in "${sdl_spellings[@]}"; do
      stopped "$layer" "$header" "${sdl_flags[@]}" ||
        fail "$layer can include $header"
    done
  fi
  if [ "$layer" != web ]; then
    for header in "${emscripten_spellings[@]}"; do
      stopped "$layer" "$header" || fail "$layer can include $header"
    done
  fi
done
# The stops are what holds SDL back: the desktop's view lets it through.
if [ ${#sdl_flags[@]} -gt 0 ]; then
  for header in '<SDL.h>' '<SDL2/SDL.h>' '"SDL_video.h"'; do
    echo "#include $header" | (cd / && "$cxx" -std=c++20 -fsyntax-only -x c++ \
      -I "$views/desktop" "${sdl_flags[@]}" - 2>/dev/null) ||
      fail "desktop cannot include $header"
  done
fi
echo "layers: ok"
