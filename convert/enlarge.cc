// Enlargements for PNG output.
#include "convert/enlarge.h"

#include <algorithm>

#include "platform/palette.h"
#include "platform/view/enlarger.h"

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
  const auto& palette = platform::DefaultPalette();
  std::vector<std::uint32_t> argb(image.pixels.size());
  std::transform(image.pixels.begin(), image.pixels.end(), argb.begin(),
                 [&](std::uint8_t index) {
                   const platform::Rgb& c = palette[index];
                   return 0xFF000000u | c.r << 16 | c.g << 8 | c.b;
                 });
  RgbImage out;
  out.width = image.width * scale;
  out.height = std::max(1, (image.height * scale * 6 + 2) / 5);
  std::vector<std::uint32_t> shown(std::size_t(out.width) * out.height);
  platform::view::Enlarger(image.width, image.height, out.width, out.height)
      .Enlarge(argb.data(), image.width, shown.data(), out.width);
  out.rgb.resize(shown.size() * 3);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    out.rgb[i * 3] = static_cast<std::uint8_t>(shown[i] >> 16);
    out.rgb[i * 3 + 1] = static_cast<std::uint8_t>(shown[i] >> 8);
    out.rgb[i * 3 + 2] = static_cast<std::uint8_t>(shown[i]);
  }
  return out;
}

}  // namespace kelmor::convert
