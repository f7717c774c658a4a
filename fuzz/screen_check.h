// Checks on the graphics screen shared by the fuzz targets.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/display.h"
#include "platform/screen.h"

namespace kelmor::fuzz {

using Pixels = decltype(platform::Screen::graphics);

// Whether the pixels outside `clip` are those of `before`.
inline bool SameOutside(const Pixels& now, const Pixels& before,
                        const platform::ClipRect& clip) {
  constexpr int kWidth = platform::kScreenWidth;
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    const std::uint8_t* a = now.data() + y * kWidth;
    const std::uint8_t* b = before.data() + y * kWidth;
    if (y < clip.top || y > clip.bottom) {
      if (std::memcmp(a, b, kWidth) != 0) return false;
      continue;
    }
    if (std::memcmp(a, b, clip.left) != 0 ||
        std::memcmp(a + clip.right + 1, b + clip.right + 1,
                    kWidth - clip.right - 1) != 0) {
      return false;
    }
  }
  return true;
}

// A screen's worth of pixels that differ from their neighbours, to draw on.
inline const Pixels& PaintedPixels() {
  static const Pixels painted = [] {
    Pixels pixels{};
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      pixels[i] = static_cast<std::uint8_t>(i * 13 / 7);
    }
    return pixels;
  }();
  return painted;
}

}  // namespace kelmor::fuzz
