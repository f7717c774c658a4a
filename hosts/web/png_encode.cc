// PNG encoding for the page, where libpng is not at hand: the same pictures
// in stored deflate blocks.
#include <vector>

#include "platform/png_encoder.h"
#include "platform/png_writer.h"

namespace kelmor::platform {

std::vector<std::uint8_t> EncodeIndexedPng(
    int width, int height, const std::uint8_t* pixels,
    const std::array<platform::Rgb, 256>& palette, PixelAspect aspect) {
  return StoredIndexedPng(width, height, pixels, palette, aspect);
}

std::vector<std::uint8_t> EncodeRgbPng(int width, int height,
                                       const std::uint8_t* rgb) {
  return StoredRgbPng(width, height, rgb);
}

std::vector<std::uint8_t> EncodeRgbaPng(int width, int height,
                                        const std::uint8_t* rgba) {
  return StoredRgbaPng(width, height, rgba);
}

}  // namespace kelmor::platform
