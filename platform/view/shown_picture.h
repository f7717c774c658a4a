// The picture in display colours: colour indices turned into 32-bit pixels,
// and enlarged to RGB as the window shows it. Plain pixel arithmetic shared
// by the hosts and the converter.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/view/view_mapping.h"

namespace kelmor::platform::view {

// A 32-bit pixel for each colour index of the display palette.
using Palette32 = std::array<std::uint32_t, 256>;
// 0xAARRGGBB: the window's pixels and the enlargement's.
const Palette32& ArgbPalette();
// The bytes R, G, B, A read as one little-endian word: a canvas's pixels.
// The enlargement blends its channels alike.
const Palette32& RgbaPalette();

// Rows [first, last) of `in`, colour indices `width` a row, as `palette`
// pixels in `out`, `pitch` pixels a row.
void ToPalette32(const std::uint8_t* in, int width, int first, int last,
                 std::uint32_t* out, int pitch, const Palette32& palette);
// The same for rectangle `part` of `in` (`in_pitch` a row) only, into the
// same place of `out`.
void ToPalette32(const std::uint8_t* in, int in_pitch, const ViewRect& part,
                 std::uint32_t* out, int pitch, const Palette32& palette);

// An RGB image (3 bytes a pixel) of `width` x `height`.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// `in_width` x `in_height` colour indices enlarged to `width` x `height` in
// display colours as the window shows them (see Enlarger).
RgbImage EnlargeToRgb(const std::uint8_t* in, int in_width, int in_height,
                      int width, int height);

}  // namespace kelmor::platform::view
