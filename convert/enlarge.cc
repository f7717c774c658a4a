// Resizing for PNG output.
#include "convert/enlarge.h"

#include <algorithm>
#include <cstdint>

namespace kelmor::convert {

// Output sizes are worked out in whole numbers first, and ResizeNearest then fills a picture of
// that size. The 4:3 shape multiplies the height by 6/5, rounded: 199 rows become 239. FittedSize
// hands over to ScaledSize whenever a whole factor fits.
PixelSize ScaledSize(PixelSize picture, int scale, bool aspect) {
  const int height =
      aspect ? (picture.height * scale * 6 + 2) / 5 : picture.height * scale;
  return {picture.width * scale, std::max(1, height)};
}

PixelSize FittedSize(PixelSize picture, bool aspect, int longest) {
  // Sizes in fifths of a pixel column, so that the 4:3 shape stays whole.
  const std::int64_t width = std::int64_t{picture.width} * 5;
  const std::int64_t height = std::int64_t{picture.height} * (aspect ? 6 : 5);
  const std::int64_t longer = std::max(width, height);
  // A 320 × 200 picture with aspect is 1600 by 1200 fifths; for a longest side of 1000 the factor
  // is 5000 / 1600 = 3.
  const std::int64_t factor = longest * std::int64_t{5} / longer;
  if (factor >= 1) return ScaledSize(picture, static_cast<int>(factor), aspect);
  const auto fit = [&](std::int64_t side) {
    // The same picture for a longest side of 100 has factor 0 and shrinks to 100 × 75.
    return static_cast<int>(
        std::max<std::int64_t>(1, (side * longest + longer / 2) / longer));
  };
  return {fit(width), fit(height)};
}

IndexedImage ResizeNearest(const IndexedImage& image, PixelSize size) {
  IndexedImage out{size.width, size.height, {}};
  out.pixels.resize(std::size_t(size.width) * size.height);
  for (int y = 0; y < size.height; ++y) {
    const int from_y =
        static_cast<int>(std::int64_t{y} * image.height / size.height);
    const std::uint8_t* in = &image.pixels[std::size_t(from_y) * image.width];
    std::uint8_t* row = &out.pixels[std::size_t(y) * size.width];
    for (int x = 0; x < size.width; ++x) {
      // Rounding down keeps the source column below the input width.
      row[x] = in[std::int64_t{x} * image.width / size.width];
    }
  }
  return out;
}

}  // namespace kelmor::convert
