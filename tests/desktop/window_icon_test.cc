// The window's icon is the installed icon's picture.
#include "hosts/desktop/window_icon.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "convert/png_decode.h"

namespace kelmor::desktop {
namespace {

// Compares the pixels the program gives its window as icon with the PNG file of the same size in
// the data directory, decoded here.
TEST(WindowIcon, IsTheInstalledIconOfItsSize) {
  const std::string size = std::to_string(IconSize());
  std::ifstream in(
      std::string(KELMOR_DATA_DIR) + "/icons/kelmor-" + size + ".png",
      std::ios::binary);
  ASSERT_TRUE(in) << "no icons/kelmor-" << size << ".png in the build";
  const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), {}};
  const convert::DecodedPng icon = convert::DecodePng(png, [](int, int) {});
  ASSERT_EQ(icon.width, IconSize());
  ASSERT_EQ(icon.height, IconSize());
  const std::vector<std::uint32_t> pixels = IconPixels();
  int opaque = 0;
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint8_t* p = &icon.rgba[i * 4];
    const std::uint32_t argb =
        std::uint32_t{p[3]} << 24 | p[0] << 16 | p[1] << 8 | p[2];
    ASSERT_EQ(pixels[i], argb) << i;
    opaque += p[3] == 0xFF;
  }
  // Two blank pictures, or an empty pixel list that compares nothing, would otherwise pass.
  EXPECT_GT(opaque, 100);
}

}  // namespace
}  // namespace kelmor::desktop
