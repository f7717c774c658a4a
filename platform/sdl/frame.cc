// Frame conversion, the arrow and the smooth enlargement.
#include "platform/sdl/frame.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/palette.h"
#include "platform/rounding.h"
#include "platform/sdl/view_mapping.h"

namespace kelmor::platform::sdl {
namespace {

// The arrow, tip at the top left: '#' outline, 'o' body.
constexpr std::array<std::string_view, 11> kArrow = {
    "#      ",  //
    "##     ",  //
    "#o#    ",  //
    "#oo#   ",  //
    "#ooo#  ",  //
    "#oooo# ",  //
    "#ooooo#",  //
    "#oo####",  //
    "#o#    ",  //
    "##     ",  //
    "#      ",  //
};
// Both colours are ARGB with the alpha in the top byte, the layout that ArgbPalette builds.
constexpr std::uint32_t kOutline = 0xFF000000;
constexpr std::uint32_t kBody = 0xFFFFFFFF;

// For each of `out` output pixels along one axis: the two source pixels to
// blend and the weight of the second, sampling a copy of `in` pixels that is
// enlarged `factor` times with sharp edges.
struct Tap {
  // Both are indices into the original pixels, not the enlarged copy, which is never built.
  int first;
  int second;
  float weight;
};
// Pixel centres are mapped onto the enlarged axis. With in = 2, factor = 2 and out = 6, output 1
// falls at 0.5, between two copies of source 0, and stays pure; output 2 falls at 1.17, between
// copies of sources 0 and 1, and takes 17% of the second. Only the edges are softened.
std::vector<Tap> Taps(int in, int factor, int out) {
  const int enlarged = in * factor;
  std::vector<Tap> taps(out);
  for (int i = 0; i < out; ++i) {
    // The clamp holds the outermost samples on the picture: output 0 of that example would fall at
    // -0.17.
    const double u =
        std::clamp((i + 0.5) * enlarged / out - 0.5, 0.0, enlarged - 1.0);
    const int low = static_cast<int>(u);
    const int high = std::min(low + 1, enlarged - 1);
    taps[i] = {low / factor, high / factor, static_cast<float>(u - low)};
  }
  return taps;
}

// The difference is taken as int, so it may be negative: from 200 to 100 with weight 0.25 gives
// 175.
std::uint8_t Blend(std::uint8_t a, std::uint8_t b, float weight) {
  return static_cast<std::uint8_t>(std::lround(a + (b - a) * weight));
}

Rgb BlendRgb(const Rgb& a, const Rgb& b, float weight) {
  return {Blend(a.r, b.r, weight), Blend(a.g, b.g, weight),
          Blend(a.b, b.b, weight)};
}

}  // namespace

const Palette32& ArgbPalette() {
  // Built at the first call and shared afterwards. Red 1, green 2, blue 3 becomes 0xFF010203.
  static const Palette32 table = [] {
    Palette32 result{};
    const std::array<Rgb, 256>& palette = DefaultPalette();
    for (int i = 0; i < 256; ++i) {
      result[i] =
          0xFF000000u | palette[i].r << 16 | palette[i].g << 8 | palette[i].b;
    }
    return result;
  }();
  return table;
}

// Two pointer steps across make one graphics pixel, while y is taken as it is. Halves go to even:
// x = 101 gives 50, x = 103 gives 52.
CursorSpot CursorSpotFor(const PointerState& pointer) {
  return {RoundHalfEven(pointer.x / 2.0), pointer.y};
}

// `pitch` counts pixels, not bytes, and may exceed the width; the rest of each row is left alone.
void ConvertFrame(const Screen& screen, std::uint32_t* out, int pitch) {
  const Palette32& palette = ArgbPalette();
  const int width = screen.pixel_width();
  const std::uint8_t* in = screen.pixels();
  for (int y = 0; y < kScreenHeight; ++y, in += width, out += pitch) {
    for (int x = 0; x < width; ++x) out[x] = palette[in[x]];
  }
}

void DrawCursor(std::uint32_t* out, int pitch, int width, CursorSpot spot) {
  // The spot is in 320-wide coordinates. On the 640-wide text screen each arrow pixel is drawn
  // twice across, so the arrow covers the same share of the picture.
  const int repeat = width / kScreenWidth;
  for (int row = 0; row < static_cast<int>(kArrow.size()); ++row) {
    const int y = spot.y + row;
    if (y < 0 || y >= kScreenHeight) continue;
    for (int column = 0; column < static_cast<int>(kArrow[row].size());
         ++column) {
      const char mark = kArrow[row][column];
      if (mark == ' ') continue;
      for (int copy = 0; copy < repeat; ++copy) {
        const int x = (spot.x + column) * repeat + copy;
        // Clipped pixel by pixel, since an x past the right edge would land in the next row of the
        // buffer.
        if (x >= 0 && x < width) {
          out[y * pitch + x] = mark == '#' ? kOutline : kBody;
        }
      }
    }
  }
}

RgbImage ScaleScreen(const Screen& screen, int width, int height) {
  const int in_width = screen.pixel_width();
  const Prescale factor =
      PrescaleFor(in_width, kScreenHeight, ViewRect{0, 0, width, height});
  // The taps depend on one axis alone, so they are worked out once per column and row, not for
  // each pixel.
  const std::vector<Tap> columns = Taps(in_width, factor.x, width);
  const std::vector<Tap> rows = Taps(kScreenHeight, factor.y, height);
  const std::array<Rgb, 256>& palette = DefaultPalette();
  const std::uint8_t* pixels = screen.pixels();
  RgbImage image{width, height, std::vector<std::uint8_t>(width * height * 3)};
  std::uint8_t* out = image.rgb.data();
  for (const Tap& row : rows) {
    const std::uint8_t* upper = pixels + row.first * in_width;
    const std::uint8_t* lower = pixels + row.second * in_width;
    for (const Tap& column : columns) {
      // Blends across in both source rows, then down between the two results. Colours are mixed,
      // not indices, because neighbouring palette indices need not be similar colours.
      const Rgb top = BlendRgb(palette[upper[column.first]],
                               palette[upper[column.second]], column.weight);
      const Rgb bottom = BlendRgb(palette[lower[column.first]],
                                  palette[lower[column.second]], column.weight);
      const Rgb mixed = BlendRgb(top, bottom, row.weight);
      *out++ = mixed.r;
      *out++ = mixed.g;
      *out++ = mixed.b;
    }
  }
  return image;
}

}  // namespace kelmor::platform::sdl
