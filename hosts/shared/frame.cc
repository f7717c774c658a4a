// Frame conversion, the arrow and the smooth enlargement.
#include "hosts/shared/frame.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/rounding.h"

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
// Counted in arrow pixels from the top left of kArrow, so the outline reaches one pixel to the
// left of the spot and one above it. CursorRect and PaintCursor both subtract these; if only one
// did, the rectangle would no longer match what is drawn.
constexpr int kHotX = 1;
constexpr int kHotY = 1;
// Alpha is in the top byte, so both are opaque. Red, green and blue are equal in each, so the
// order of those three bytes makes no difference.
constexpr std::uint32_t kOutline = 0xFF000000;
constexpr std::uint32_t kBody = 0xFFFFFFFF;
// The same two colours as display colour numbers (black, bright white).
constexpr std::uint8_t kOutlineIndex = 0;
constexpr std::uint8_t kBodyIndex = 15;

}  // namespace

CursorSpot CursorSpotFor(const platform::PointerState& pointer) {
  // Dividing by 2.0 keeps the half for the rounding: x = 5 gives 2.5 and column 2, x = 7 gives 3.5
  // and column 4. An integer division would turn 7 into 3. The row needs no scaling.
  return {platform::RoundHalfEven(pointer.x / 2.0), pointer.y};
}

void ConvertFrame(const platform::Screen& screen, std::uint32_t* out, int pitch,
                  const platform::view::Palette32& palette) {
  ConvertRows(screen, out, pitch, 0, platform::kScreenHeight, palette);
}

void ConvertRows(const platform::Screen& screen, std::uint32_t* out, int pitch,
                 int first, int last,
                 const platform::view::Palette32& palette) {
  platform::view::ToPalette32(screen.pixels(), screen.pixel_width(), first,
                              last, out, pitch, palette);
}

void ConvertPart(const platform::Screen& screen, std::uint32_t* out, int pitch,
                 const platform::view::ViewRect& part,
                 const platform::view::Palette32& palette) {
  const int width = screen.pixel_width();
  // The edges are clipped as [left, right) and [top, bottom), not as a width and height, so a part
  // that starts off the screen shrinks: x = -5 with width 20 becomes columns 0 to 14.
  const int left = std::max(part.x, 0);
  const int right = std::min(part.x + part.width, width);
  const int top = std::max(part.y, 0);
  const int bottom = std::min(part.y + part.height, platform::kScreenHeight);
  // A part wholly outside ends up with its edges crossed. Returning here leaves `out` untouched
  // and keeps a zero or negative size from being passed on.
  if (left >= right || top >= bottom) return;
  platform::view::ToPalette32(screen.pixels(), width,
                              {left, top, right - left, bottom - top}, out,
                              pitch, palette);
}

// The box around the whole arrow grid, blank cells included. At width 320 and spot (10, 20) it is
// {9, 19, 8, 12}; at width 640 and spot (0, 0) it is cut to {0, 0, 14, 11}. The repeat must be
// worked out as in PaintCursor.
platform::view::ViewRect CursorRect(int width, CursorSpot spot) {
  const int repeat = width / platform::kScreenWidth;
  const int left = std::max((spot.x - kHotX) * repeat, 0);
  const int right = std::min(
      (spot.x - kHotX + static_cast<int>(kArrow[0].size())) * repeat, width);
  const int top = std::max(spot.y - kHotY, 0);
  const int bottom = std::min(spot.y - kHotY + static_cast<int>(kArrow.size()),
                              platform::kScreenHeight);
  // An arrow wholly off the frame covers nothing and gives the all-zero rectangle.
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
      // Blank cells are skipped, so the screen's own pixels show around the arrow.
      if (mark == ' ') continue;
      for (int copy = 0; copy < repeat; ++copy) {
        const int x = (spot.x - kHotX + column) * repeat + copy;
        // Tested for each copy against `width`, not `pitch`: an arrow over the right edge neither
        // wraps into the next row nor writes into padding after the visible pixels.
        if (x >= 0 && x < width) {
          out[y * pitch + x] = mark == '#' ? outline : body;
        }
      }
    }
  }
}

}  // namespace

void DrawCursor(std::uint32_t* out, int pitch, int width, CursorSpot spot) {
  // Pixel is deduced from `out` and from both colours, so the constants must have exactly the
  // frame's element type.
  PaintCursor(out, pitch, width, spot, kOutline, kBody);
}

void DrawCursorIndices(std::uint8_t* out, int pitch, int width,
                       CursorSpot spot) {
  PaintCursor(out, pitch, width, spot, kOutlineIndex, kBodyIndex);
}

RgbImage ScaleScreen(const platform::Screen& screen, int width, int height) {
  return platform::view::EnlargeToRgb(screen.pixels(), screen.pixel_width(),
                                      platform::kScreenHeight, width, height);
}

}  // namespace kelmor::shared
