// Enlargements for PNG output.
#include "convert/enlarge.h"

#include <algorithm>

namespace kelmor::convert {

IndexedImage ScaleCrisp(const IndexedImage& image, int factor) {
  IndexedImage out{image.width * factor, image.height * factor, {}};
  out.pixels.resize(std::size_t(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    const std::uint8_t* in =
        &image.pixels[std::size_t(y / factor) * image.width];
    std::uint8_t* row = &out.pixels[std::size_t(y) * out.width];
    for (int x = 0; x < out.width; ++x) row[x] = in[x / factor];
  }
  return out;
}

RgbImage ShowFourByThree(const IndexedImage& image, int scale) {
  return platform::view::EnlargeToRgb(
      image.pixels.data(), image.width, image.height, image.width * scale,
      std::max(1, (image.height * scale * 6 + 2) / 5));
}

}  // namespace kelmor::convert
