// The window's icon.
#include "hosts/desktop/window_icon.h"

#include <iterator>

namespace kelmor::desktop {
namespace {

// Written by kelmor_icongen from data/art.
constexpr std::uint32_t kPixels[] = {
#include "icon_argb.inc"
};
// An icon table regenerated at another size stops the build here; SetWindowIcon would otherwise
// read past its end.
static_assert(std::size(kPixels) ==
              KELMOR_WINDOW_ICON_SIZE * KELMOR_WINDOW_ICON_SIZE);

}  // namespace

int IconSize() { return KELMOR_WINDOW_ICON_SIZE; }

std::vector<std::uint32_t> IconPixels() {
  return {std::begin(kPixels), std::end(kPixels)};
}

void SetWindowIcon(SDL_Window* window) {
  // The surface made below borrows this memory without copying it, so the vector has to outlive
  // the surface, which is freed before the function returns.
  std::vector<std::uint32_t> pixels = IconPixels();
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), IconSize(), IconSize(), 32, IconSize() * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace kelmor::desktop
