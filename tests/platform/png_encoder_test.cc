// PNGs built without a compression library read back exactly with libpng.
#include "platform/png_encoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

namespace kelmor::platform {
namespace {

// The pixels as RGB, read back by libpng; empty when it refuses the file.
std::vector<std::uint8_t> DecodeRgb(const std::vector<std::uint8_t>& png,
                                    int width, int height) {
  png_image image;
  // libpng's simplified reader needs the structure zeroed and its version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
    return {};
  }
  // EXPECT and not ASSERT, since a fatal assertion cannot return from a function that has a
  // result.
  EXPECT_EQ(static_cast<int>(image.width), width);
  EXPECT_EQ(static_cast<int>(image.height), height);
  // The format is chosen after the header is read and before the size is taken: PNG_IMAGE_SIZE
  // depends on it, and the final read expands palette indexes to three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    return {};
  }
  return rgb;
}

TEST(PngEncoder, IndexedReadsBackThroughThePalette) {
  // 640 x 200 needs several stored blocks.
  for (const auto& [width, height] : {std::pair{320, 200}, std::pair{640, 200},
                                      std::pair{1, 1}, std::pair{3, 2}}) {
    std::vector<std::uint8_t> pixels(width * height);
    // 7 is odd, so the indexes run through all 256 values before they repeat.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = i * 7 % 256;
    const std::vector<std::uint8_t> png =
        StoredIndexedPng(width, height, pixels.data(), DefaultPalette());
    // Byte 25 follows the signature (8), chunk length and type (8), width and height (8) and bit
    // depth (1); 3 means indexed and 2 RGB.
    EXPECT_EQ(png[25], 3) << "colour type of " << width << "x" << height;
    const std::vector<std::uint8_t> rgb = DecodeRgb(png, width, height);
    // A refused file gives an empty vector, which the loop below must not index.
    ASSERT_EQ(rgb.size(), pixels.size() * 3) << width << "x" << height;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      const Rgb& c = DefaultPalette()[pixels[i]];
      ASSERT_EQ((Rgb{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]}), c)
          << "pixel " << i << " of " << width << "x" << height;
    }
  }
}

TEST(PngEncoder, RgbReadsBackExactly) {
  const int width = 300;
  const int height = 100;
  std::vector<std::uint8_t> rgb(width * height * 3);
  // The pattern repeats every 251 bytes, which does not divide the 900 of a row, so swapped rows
  // or channels show.
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = i * 13 % 251;
  const std::vector<std::uint8_t> png = StoredRgbPng(width, height, rgb.data());
  EXPECT_EQ(png[25], 2);
  EXPECT_EQ(DecodeRgb(png, width, height), rgb);
}

}  // namespace
}  // namespace kelmor::platform
