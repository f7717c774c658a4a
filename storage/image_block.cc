// Image block copy and draw.
#include "storage/image_block.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/failure.h"
#include "storage/picture_file.h"

namespace kelmor::storage {
namespace {

// Moves rectangles of one-byte pixels between the row-by-row screen and the start of the work
// buffer. Both directions share a layout: a width word counted in bits, a height word, then the
// rows packed without padding. OnScreen finds which part of a row or column span is visible, and
// each function checks the block's size before touching its target.
constexpr int kWidth = platform::kScreenWidth;
constexpr int kHeight = platform::kScreenHeight;

// The part [from, to) of the span [left, left + width) that lies in [0, limit).
struct Overlap {
  int from;
  int to;
};
// Offsets are relative to the span: left -3, width 10, limit 320 gives [3, 10). A span wholly
// outside gives from == to, possibly beyond the span itself.
Overlap OnScreen(std::int64_t left, std::int64_t width, int limit) {
  std::int64_t from = std::clamp<std::int64_t>(left, 0, limit);
  std::int64_t to = std::clamp<std::int64_t>(left + width, 0, limit);
  return {static_cast<int>(from - left),
          static_cast<int>(std::max(from, to) - left)};
}

}  // namespace

void CopyImageBlock(const GraphicsPixels& pixels, WorkBuffer& buffer, int x1,
                    int y1, int x2, int y2) {
  std::int64_t left = std::min(x1, x2);
  std::int64_t top = std::min(y1, y2);
  std::int64_t width = std::llabs(std::int64_t{x2} - x1) + 1;
  std::int64_t height = std::llabs(std::int64_t{y2} - y1) + 1;
  if (width * height > kMaxBlockPixels) {
    throw platform::Failure(platform::kIllegalCall);
  }
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  // Eight bits per pixel: a 320-pixel row is stored as 2560, which drawing divides by 8.
  WriteWord(&buffer[0], static_cast<std::uint16_t>(w * 8));
  WriteWord(&buffer[2], static_cast<std::uint16_t>(h));
  std::uint8_t* out = buffer.data() + 4;
  Overlap columns = OnScreen(left, w, kWidth);
  for (int r = 0; r < h; ++r, out += w) {
    std::int64_t y = top + r;
    // Must come before the copy below, because the offsets of an empty overlap can point outside
    // the row.
    if (y < 0 || y >= kHeight || columns.from >= columns.to) {
      std::memset(out, 0, static_cast<std::size_t>(w));
      continue;
    }
    std::memcpy(out + columns.from,
                pixels.data() + y * kWidth + left + columns.from,
                static_cast<std::size_t>(columns.to - columns.from));
    if (columns.from > 0) {
      std::memset(out, 0, static_cast<std::size_t>(columns.from));
    }
    if (columns.to < w) {
      std::memset(out + columns.to, 0,
                  static_cast<std::size_t>(w - columns.to));
    }
  }
}

void DrawImageBlock(const WorkBuffer& buffer, GraphicsPixels& pixels,
                    const platform::ClipRect& clip, int x, int y) {
  const int w = static_cast<std::int16_t>(ReadWord(&buffer[0])) / 8;
  const int h = static_cast<std::int16_t>(ReadWord(&buffer[2]));
  // Words read as signed, so 8000h and above are refused here; the rest is at most 4095 by 32767,
  // whose product fits an int.
  if (w <= 0 || h <= 0 || w * h > kMaxBlockPixels) {
    throw platform::Failure(platform::kIllegalCall);
  }
  std::int64_t right = std::int64_t{x} + w - 1;
  std::int64_t bottom = std::int64_t{y} + h - 1;
  // Only the bottom-right pixel is tested, so a block may begin left of or above the clip.
  if (right < clip.left || right > clip.right || bottom < clip.top ||
      bottom > clip.bottom) {
    throw platform::Failure(platform::kIllegalCall);
  }
  const std::uint8_t* in = buffer.data() + 4;
  Overlap columns = OnScreen(x, w, kWidth);
  Overlap rows = OnScreen(y, h, kHeight);
  for (int r = rows.from; r < rows.to; ++r) {
    std::memcpy(
        pixels.data() + (std::int64_t{y} + r) * kWidth + x + columns.from,
        in + std::int64_t{r} * w + columns.from,
        static_cast<std::size_t>(columns.to - columns.from));
  }
}

}  // namespace kelmor::storage
