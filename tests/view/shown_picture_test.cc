// Display colours in 32-bit pixels, for the window and for a canvas.
#include "platform/view/shown_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/palette.h"

namespace kelmor::platform::view {
namespace {

TEST(Palette32, TheWindowsWordsAndTheCanvassBytes) {
  for (int index : {0, 4, 15, 40, 255}) {
    const Rgb& color = DefaultPalette()[index];
    const std::uint32_t argb = ArgbPalette()[index];
    EXPECT_EQ(argb, 0xFF000000u | color.r << 16 | color.g << 8 | color.b);
    std::uint8_t bytes[4];
    // The window's pixel is compared as a number, 0xAARRGGBB, but the canvas's by its bytes in
    // memory, red first and alpha last. Read as a little-endian number, that pixel would be
    // 0xAABBGGRR.
    std::memcpy(bytes, &RgbaPalette()[index], 4);  // little-endian
    EXPECT_EQ(bytes[0], color.r) << index;
    EXPECT_EQ(bytes[1], color.g) << index;
    EXPECT_EQ(bytes[2], color.b) << index;
    EXPECT_EQ(bytes[3], 0xFF) << index;
  }
}

TEST(ToPalette32, OnlyTheRowsAsked) {
  const std::uint8_t in[3 * 4] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<std::uint32_t> out(5 * 4, 7);
  // The end row is excluded and the two pitches differ: rows 1 and 2 turn in[3] to in[8] into
  // out[5] to out[7] and out[10] to out[12]. The other pixels keep their 7.
  ToPalette32(in, 3, 1, 3, out.data(), 5, ArgbPalette());
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) {
      const bool converted = y >= 1 && y < 3 && x < 3;
      EXPECT_EQ(out[y * 5 + x], converted ? ArgbPalette()[in[y * 3 + x]] : 7u)
          << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace kelmor::platform::view
