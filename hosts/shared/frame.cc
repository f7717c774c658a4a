// Frame conversion, the arrow and the smooth enlargement.
#include "hosts/shared/frame.h"

#include <algorithm>
#include <string_view>

#include "platform/palette.h"
#include "platform/rounding.h"
#include "platform/view/enlarger.h"

namespace kelmor::shared {
namespace {

// The arrow: '#' outline, 'o' body. Its hot spot, the pixel that draws, is
// the body pixel at the tip, so that the tip the user sees is that pixel.
constexpr std::array<std::string_view, 12> kArrow = {
    "##      ",  //
    "#o#     ",  //
    "#oo#    ",  //
    "#ooo#   ",  //
    "#oooo#  ",  //
    "#ooooo# ",  //
    "#oooooo#",  //
    "#ooo####",  //
    "#oo#    ",  //
    "#o#     ",  //
    "##      ",  //
    "#       ",  //
};
constexpr int kHotX = 1;
constexpr int kHotY = 1;
constexpr std::uint32_t kOutline = 0xFF000000;
constexpr std::uint32_t kBody = 0xFFFFFFFF;
// The same two colours as display colour numbers (black, bright white).
constexpr std::uint8_t kOutlineIndex = 0;
constexpr std::uint8_t kBodyIndex = 15;

}  // namespace

const Palette32& ArgbPalette() {
  static const Palette32 table = [] {
    Palette32 result{};
    const std::array<platform::Rgb, 256>& palette = platform::DefaultPalette();
    for (int i = 0; i < 256; ++i) {
      result[i] =
          0xFF000000u | palette[i].r << 16 | palette[i].g << 8 | palette[i].b;
    }
    return result;
  }();
  return table;
}

CursorSpot CursorSpotFor(const platform::PointerState& pointer) {
  return {platform::RoundHalfEven(pointer.x / 2.0), pointer.y};
}

void ConvertFrame(const platform::Screen& screen, std::uint32_t* out,
                  int pitch) {
  ConvertRows(screen, out, pitch, 0, platform::kScreenHeight);
}

void ConvertRows(const platform::Screen& screen, std::uint32_t* out, int pitch,
                 int first, int last) {
  const Palette32& palette = ArgbPalette();
  const int width = screen.pixel_width();
  const std::uint8_t* in = screen.pixels() + first * width;
  out += first * pitch;
  for (int y = first; y < last; ++y, in += width, out += pitch) {
    for (int x = 0; x < width; ++x) out[x] = palette[in[x]];
  }
}

platform::view::ViewRect CursorRect(int width, CursorSpot spot) {
  const int repeat = width / platform::kScreenWidth;
  const int left = std::max((spot.x - kHotX) * repeat, 0);
  const int right = std::min(
      (spot.x - kHotX + static_cast<int>(kArrow[0].size())) * repeat, width);
  const int top = std::max(spot.y - kHotY, 0);
  const int bottom = std::min(spot.y - kHotY + static_cast<int>(kArrow.size()),
                              platform::kScreenHeight);
  if (left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
}

namespace {

// The arrow painted into `out` in the outline's and the body's pixel values.
template <typename Pixel>
void PaintCursor(Pixel* out, int pitch, int width, CursorSpot spot,
                 Pixel outline, Pixel body) {
  const int repeat = width / platform::kScreenWidth;
  for (int row = 0; row < static_cast<int>(kArrow.size()); ++row) {
    const int y = spot.y - kHotY + row;
    if (y < 0 || y >= platform::kScreenHeight) continue;
    for (int column = 0; column < static_cast<int>(kArrow[row].size());
         ++column) {
      const char mark = kArrow[row][column];
      if (mark == ' ') continue;
      for (int copy = 0; copy < repeat; ++copy) {
        const int x = (spot.x - kHotX + column) * repeat + copy;
        if (x >= 0 && x < width) {
          out[y * pitch + x] = mark == '#' ? outline : body;
        }
      }
    }
  }
}

}  // namespace

void DrawCursor(std::uint32_t* out, int pitch, int width, CursorSpot spot) {
  PaintCursor(out, pitch, width, spot, kOutline, kBody);
}

void DrawCursorIndices(std::uint8_t* out, int pitch, int width,
                       CursorSpot spot) {
  PaintCursor(out, pitch, width, spot, kOutlineIndex, kBodyIndex);
}

RgbImage ScaleScreen(const platform::Screen& screen, int width, int height) {
  const int in_width = screen.pixel_width();
  std::vector<std::uint32_t> frame(in_width * platform::kScreenHeight);
  ConvertFrame(screen, frame.data(), in_width);
  std::vector<std::uint32_t> enlarged(width * height);
  platform::view::Enlarger(in_width, platform::kScreenHeight, width, height)
      .Enlarge(frame.data(), in_width, enlarged.data(), width);
  RgbImage image{width, height, std::vector<std::uint8_t>(width * height * 3)};
  std::uint8_t* out = image.rgb.data();
  for (const std::uint32_t pixel : enlarged) {
    *out++ = pixel >> 16 & 0xFF;
    *out++ = pixel >> 8 & 0xFF;
    *out++ = pixel & 0xFF;
  }
  return image;
}

}  // namespace kelmor::shared
