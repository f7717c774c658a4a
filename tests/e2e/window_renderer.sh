#!/usr/bin/env bash
# The renderer the window takes by itself, with SDL_RENDER_DRIVER unset: on a
# machine without a GPU (no render node, or OpenGL that is only a software
# rasteriser, as on this virtual display), the window's own surface, with no
# software OpenGL loaded (no rasteriser threads), and the picture shown.
# Usage: window_renderer.sh KELMOR_BINARY SOURCE_DIR. Exit 77 when the tools
# are missing.
source "$(dirname "$0")/lib/window.sh"
unset SDL_RENDER_DRIVER
if compgen -G "/dev/dri/renderD*" >/dev/null &&
  ! { command -v glxinfo >/dev/null &&
    glxinfo -B 2>/dev/null | grep -Eq 'llvmpipe|softpipe|Software Rasterizer'; }; then
  echo "skipped: a GPU is there (the accelerated renderer may be taken)"
  exit 77
fi

cd "$work"
cp "$(dirname "$kelmor")"/{TOOL.ICO,DEFAULT?.PAL} .
"$kelmor" --scale 2 >/dev/null 2>"$work/stderr.txt" &
pid=$!
wait_until find_window
sleep 0.5
threads=$(cat /proc/"$pid"/task/*/comm)
grep -Eq 'llvmpipe|softpipe' <<<"$threads" &&
  fail "software OpenGL loaded: $(tr '\n' ' ' <<<"$threads")"
# The welcome text is on the window: white glyphs on black.
import -window "$win" "$work/welcome.png"
colors=$(convert "$work/welcome.png" -format %k info:)
((colors >= 2)) || fail "the window shows $colors colour(s)"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
echo "window renderer: ok"
