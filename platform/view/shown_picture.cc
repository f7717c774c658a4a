// Display colours and the enlargement to RGB.
#include "platform/view/shown_picture.h"

#include "platform/palette.h"
#include "platform/view/enlarger.h"

namespace kelmor::platform::view {
namespace {

// Each display colour with red, green and blue shifted as given.
Palette32 Packed(int red_shift, int green_shift, int blue_shift) {
  Palette32 result{};
  const std::array<platform::Rgb, 256>& palette = platform::DefaultPalette();
  for (int i = 0; i < 256; ++i) {
    // Red 0x12, green 0x34 and blue 0x56 become 0xFF123456 with shifts 16, 8, 0 and 0xFF563412
    // with shifts 0, 8, 16. Alpha is full in both.
    result[i] = 0xFF000000u | std::uint32_t{palette[i].r} << red_shift |
                std::uint32_t{palette[i].g} << green_shift |
                std::uint32_t{palette[i].b} << blue_shift;
  }
  return result;
}

}  // namespace

const Palette32& ArgbPalette() {
  // Built on the first call and kept until the program ends, so the returned reference can be
  // held.
  static const Palette32 table = Packed(16, 8, 0);
  return table;
}

const Palette32& RgbaPalette() {
  static const Palette32 table = Packed(0, 8, 16);
  return table;
}

void ToPalette32(const std::uint8_t* in, int width, int first, int last,
                 std::uint32_t* out, int pitch, const Palette32& palette) {
  // The rows become a rectangle of full width, with `width` serving as the input's pitch too.
  ToPalette32(in, width, {0, first, width, last - first}, out, pitch, palette);
}

void ToPalette32(const std::uint8_t* in, int in_pitch, const ViewRect& part,
                 std::uint32_t* out, int pitch, const Palette32& palette) {
  in += static_cast<std::ptrdiff_t>(part.y) * in_pitch + part.x;
  // Input and output move to the same position, each by its own pitch. Pixels outside the
  // rectangle are left as they were.
  out += static_cast<std::ptrdiff_t>(part.y) * pitch + part.x;
  for (int y = 0; y < part.height; ++y, in += in_pitch, out += pitch) {
    for (int x = 0; x < part.width; ++x) out[x] = palette[in[x]];
  }
}

RgbImage EnlargeToRgb(const std::uint8_t* in, int in_width, int in_height,
                      int width, int height) {
  // The size is widened before multiplying, so the product is not computed in int.
  std::vector<std::uint32_t> frame(static_cast<std::size_t>(in_width) *
                                   in_height);
  ToPalette32(in, in_width, 0, in_height, frame.data(), in_width,
              ArgbPalette());
  std::vector<std::uint32_t> enlarged(static_cast<std::size_t>(width) * height);
  Enlarger(in_width, in_height, width, height)
      .Enlarge(frame.data(), in_width, enlarged.data(), width);
  RgbImage image{width, height, std::vector<std::uint8_t>(enlarged.size() * 3)};
  std::uint8_t* out = image.rgb.data();
  // Takes red, green and blue from the high end down and drops alpha, filling the three bytes per
  // pixel reserved above exactly.
  for (const std::uint32_t pixel : enlarged) {
    *out++ = pixel >> 16 & 0xFF;
    *out++ = pixel >> 8 & 0xFF;
    *out++ = pixel & 0xFF;
  }
  return image;
}

}  // namespace kelmor::platform::view
