// Drawing the icon from the source art.
#include "data/icon.h"

#include <algorithm>
#include <stdexcept>

#include "platform/palette.h"

namespace kelmor::data {
namespace {

// Finds the smallest rectangle holding the art's opaque cells, then paints it into an RGBA buffer,
// one factor x factor block per cell. The rectangle comes first because both the scale and the
// centring are computed from it.
struct Bounds {
  int left, top, right, bottom;  // inclusive
};

Bounds OpaqueBounds(const Art& art) {
  // Inside out at first, so the first opaque cell sets all four edges; right stays -1 when there
  // is none.
  Bounds b{art.width, art.height, -1, -1};
  for (int y = 0; y < art.height; ++y) {
    for (int x = 0; x < art.width; ++x) {
      if (art.cells[y * art.width + x] == kSeeThrough) continue;
      b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x),
           std::max(b.bottom, y)};
    }
  }
  if (b.right < 0) throw std::runtime_error("the icon's art draws nothing");
  return b;
}

}  // namespace

std::vector<std::uint8_t> DrawIcon(const Art& art, int size) {
  const Bounds b = OpaqueBounds(art);
  const int width = b.right - b.left + 1;
  const int height = b.bottom - b.top + 1;
  // A crop of 18 x 16 at size 48 gives factor 2, left 6 and top 8.
  const int factor = size / std::max(width, height);
  if (factor < 1) throw std::runtime_error("the icon's art is too large");
  const int left = (size - width * factor) / 2;
  const int top = (size - height * factor) / 2;
  // Zero alpha everywhere, so skipped cells and the margin need no writes.
  std::vector<std::uint8_t> rgba(std::size_t(size) * size * 4, 0);
  for (int y = 0; y < height * factor; ++y) {
    for (int x = 0; x < width * factor; ++x) {
      const int color =
          art.cells[(b.top + y / factor) * art.width + b.left + x / factor];
      if (color == kSeeThrough) continue;
      const platform::Rgb& c = platform::DefaultPalette()[color];
      std::uint8_t* out = &rgba[((top + y) * std::size_t(size) + left + x) * 4];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = 0xFF;
    }
  }
  return rgba;
}

}  // namespace kelmor::data
