// The window's icon.
#include "hosts/desktop/window_icon.h"

#include <array>
#include <string_view>

#include "platform/view/shown_picture.h"

namespace kelmor::desktop {
namespace {

// 16 x 16 cells, each two pixels square; letters are display colours.
constexpr std::array<std::string_view, 16> kArt = {
    "WWWWWWWWWWWWWWWW",  //
    "W..............W",  //
    "W..............W",  //
    "W.....YYYY.....W",  //
    "W....Y....Y....W",  //
    "W...Y......Y...W",  //
    "W...Y......Y...W",  //
    "W...Y......Y...W",  //
    "W....Y....Y....W",  //
    "W.....YYYY.....W",  //
    "W..............W",  //
    "W.RR...........W",  //
    "W...RRGG.....BBW",  //
    "W.......GGBBBB.W",  //
    "W..............W",  //
    "WWWWWWWWWWWWWWWW",  //
};

int Color(char letter) {
  switch (letter) {
    case 'W':
      return 15;  // bright white
    case 'Y':
      return 14;  // yellow
    case 'R':
      return 12;  // bright red
    case 'G':
      return 10;  // bright green
    case 'B':
      return 9;  // bright blue
    default:
      return 0;  // the black canvas
  }
}

}  // namespace

std::vector<std::uint32_t> IconPixels() {
  const platform::view::Palette32& palette = platform::view::ArgbPalette();
  std::vector<std::uint32_t> pixels(kIconSize * kIconSize);
  for (int y = 0; y < kIconSize; ++y) {
    for (int x = 0; x < kIconSize; ++x) {
      pixels[y * kIconSize + x] = palette[Color(kArt[y / 2][x / 2])];
    }
  }
  return pixels;
}

void SetWindowIcon(SDL_Window* window) {
  std::vector<std::uint32_t> pixels = IconPixels();
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), kIconSize, kIconSize, 32, kIconSize * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace kelmor::desktop
