// Decoding PNGs of every colour type and depth to RGBA and indices.
#include "convert/png_decode.h"

#include <gtest/gtest.h>

#include "convert/refusal.h"
#include "tests/convert/png_fixtures.h"

namespace kelmor::convert {
namespace {

using testing::EncodeTestPng;
using testing::TestPng;
using Bytes = std::vector<std::uint8_t>;

// Accepts any size by returning; a check that objects throws, as the last test here does.
void AnySize(int, int) {}

struct DecodeCase {
  const char* what;
  TestPng png_in;
  Bytes rgba;  // the two pixels expected
};

// Makes two pixels side by side, one row high. The rows must already be packed for the given
// depth, so two 4-bit pixels share one byte.
TestPng MadePng(int color_type, int depth, Bytes rows,
                bool interlaced = false) {
  TestPng png_in;
  png_in.width = 2;
  png_in.color_type = color_type;
  png_in.bit_depth = depth;
  png_in.rows = std::move(rows);
  png_in.interlaced = interlaced;
  return png_in;
}

TEST(DecodePngTest, EveryColorTypeAndDepthGivesEightBitRgba) {
  // The high four bits are the left pixel, so 10h is index 1 followed by index 0. The single alpha
  // value belongs to index 0, and index 1 stays opaque.
  TestPng palette = MadePng(PNG_COLOR_TYPE_PALETTE, 4, {0x10});
  palette.palette = {{1, 2, 3}, {200, 100, 50}};
  palette.transparency = {0x80};
  // Low depths are stretched to the full range: 40h holds the bits 0 and 1, which become 0 and
  // 255. Samples of 16 bits come down to 8, 1234h to 12h.
  const DecodeCase cases[] = {
      {"grey 8",
       MadePng(PNG_COLOR_TYPE_GRAY, 8, {0, 200}),
       {0, 0, 0, 255, 200, 200, 200, 255}},
      {"grey 1",
       MadePng(PNG_COLOR_TYPE_GRAY, 1, {0x40}),
       {0, 0, 0, 255, 255, 255, 255, 255}},
      {"grey 16",
       MadePng(PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0xFF, 0xFF}),
       {0x12, 0x12, 0x12, 255, 255, 255, 255, 255}},
      {"grey alpha 8",
       MadePng(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {9, 0, 10, 255}),
       {9, 9, 9, 0, 10, 10, 10, 255}},
      {"rgb 8",
       MadePng(PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}),
       {1, 2, 3, 255, 4, 5, 6, 255}},
      {"rgba 16",
       MadePng(PNG_COLOR_TYPE_RGB_ALPHA, 16,
               {0xAB, 0xAB, 0xCD, 0xCD, 0xEF, 0xEF, 0xFF, 0xFF, 0, 0, 0, 0, 0,
                0, 0, 0}),
       {0xAB, 0xCD, 0xEF, 255, 0, 0, 0, 0}},
      {"palette 4 with tRNS", palette, {200, 100, 50, 255, 1, 2, 3, 0x80}},
  };
  for (const DecodeCase& c : cases) {
    const DecodedPng image = DecodePng(EncodeTestPng(c.png_in), AnySize);
    EXPECT_EQ(image.width, 2) << c.what;
    EXPECT_EQ(image.height, 1) << c.what;
    EXPECT_EQ(image.rgba, c.rgba) << c.what;
  }
}

TEST(DecodePngTest, PaletteImageKeepsItsIndicesAndPalette) {
  // The rows are given in plain order although the file is interlaced, so the decoder must put the
  // passes back together to return 2, 0, 1, 2.
  TestPng png_in = MadePng(PNG_COLOR_TYPE_PALETTE, 8, {2, 0, 1, 2}, true);
  png_in.width = 2;
  png_in.height = 2;
  png_in.palette = {{0, 0, 0}, {9, 9, 9}, {7, 7, 7}};
  const DecodedPng image = DecodePng(EncodeTestPng(png_in), AnySize);
  EXPECT_TRUE(image.indexed);
  EXPECT_EQ(image.indices, (Bytes{2, 0, 1, 2}));
  EXPECT_EQ(image.palette_size, 3);
  EXPECT_EQ(image.palette[2], (platform::Rgb{7, 7, 7}));
}

// Returns the refusal's text, or an empty string when the bytes decode. Another kind of exception
// passes through and fails the test.
std::string Refused(const Bytes& bytes) {
  try {
    DecodePng(bytes, AnySize);
  } catch (const Refusal& refusal) {
    return refusal.what();
  }
  return "";
}

TEST(DecodePngTest, RefusesWhatIsNoPngOrIsDamaged) {
  const Bytes good = EncodeTestPng(MadePng(PNG_COLOR_TYPE_RGB, 8, Bytes(6, 7)));
  EXPECT_EQ(Refused({}), "not a PNG");
  EXPECT_EQ(Refused({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}), "not a PNG");
  // The cuts fall after the 8-byte signature, inside the header chunk, right after it at 8 + 25 =
  // 33, and within the start of the next chunk. With the signature whole, the file counts as
  // damaged and not as something else.
  for (std::size_t keep : {8, 20, 33, 40}) {
    const Bytes cut(good.begin(), good.begin() + keep);
    EXPECT_EQ(Refused(cut).rfind("damaged PNG (", 0), 0u) << keep;
  }
  Bytes flipped = good;
  flipped[20] ^= 0x55;  // inside the header chunk: its checksum fails
  EXPECT_EQ(Refused(flipped).rfind("damaged PNG (", 0), 0u);
}

TEST(DecodePngTest, SizeIsCheckedBeforeAnyPixelIsDecoded) {
  TestPng png_in = MadePng(PNG_COLOR_TYPE_GRAY, 8, Bytes(6));
  png_in.width = 3;
  png_in.height = 2;
  Bytes bytes = EncodeTestPng(png_in);
  const std::string text(bytes.begin(), bytes.end());
  // Keeps the chunk's name and two bytes of its data, so decoding the pixels could not succeed.
  bytes.resize(text.find("IDAT") + 6);  // the pixels are gone
  int width = 0;
  int height = 0;
  // The size is recorded before the throw. A refusal for damaged data alone would leave both
  // numbers at 0 and fail the checks below.
  EXPECT_THROW(DecodePng(bytes,
                         [&](int w, int h) {
                           width = w;
                           height = h;
                           throw Refusal("too large");
                         }),
               Refusal);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
}

}  // namespace
}  // namespace kelmor::convert
