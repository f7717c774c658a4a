// Mapping pictures onto the display palette, and the round trips between
// picture files and PNG.
#include "convert/palette_map.h"

#include <gtest/gtest.h>

#include "convert/color_space.h"
#include "convert/enlarge.h"
#include "convert/picture_build.h"
#include "convert/picture_verdict.h"
#include "convert/refusal.h"
#include "platform/png_writer.h"
#include "tests/convert/png_fixtures.h"

namespace kelmor::convert {
namespace {

using platform::DefaultPalette;
using platform::Rgb;
using Bytes = std::vector<std::uint8_t>;

// DecodePng hands the picture's size to a check that refuses it by throwing. This one returns for
// any size, so the mapping tests are free of the picture limits.
void AnySize(int, int) {}

// Decodes and maps in one step, as the tests here need both. Dithering is off unless asked for,
// which makes the result depend on each pixel's own colour.
IndexedImage FromPngBytes(const Bytes& png, bool dither = false) {
  return MapToDisplay(DecodePng(png, AnySize), dither);
}

// Entries 0 to 15 differ from one another, and their duplicates, such as 16 for black and 31 for
// white, have higher indices. So each of the sixteen colours must come back as its own index.
TEST(MapToDisplayTest, TheSixteenFirstColorsMapOntoThemselves) {
  std::vector<Rgb> colors(DefaultPalette().begin(),
                          DefaultPalette().begin() + 16);
  const IndexedImage mapped = FromPngBytes(testing::RgbRow(colors));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(mapped.pixels[i], i) << i;
}

TEST(MapToDisplayTest, AColorHeldTwiceTakesItsLowestIndex) {
  // Black is 0, 16 and 248..255; white is 15 and 31.
  const Rgb black = DefaultPalette()[248];
  const Rgb white = DefaultPalette()[31];
  // White comes first in the row, so the expected indices are 15 and then 0. The colours were
  // taken from entries 31 and 248 to show that the source entry plays no part.
  const IndexedImage mapped = FromPngBytes(testing::RgbRow({white, black}));
  EXPECT_EQ(mapped.pixels, (Bytes{15, 0}));
  EXPECT_EQ(NearestDisplayIndex(DefaultPalette()[16]), 0);
}

TEST(MapToDisplayTest, EveryDisplayColorAsRgbFindsItsLowestIndex) {
  const std::vector<Rgb> colors(DefaultPalette().begin(),
                                DefaultPalette().end());
  const IndexedImage mapped = FromPngBytes(testing::RgbRow(colors));
  // The index cannot be compared with i itself, since black from entry 248 comes back as 0. The
  // first check asks for the lowest index, the second for exactly the same colour, which a merely
  // near entry would not pass.
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(mapped.pixels[i], NearestDisplayIndex(DefaultPalette()[i]));
    EXPECT_EQ(DefaultPalette()[mapped.pixels[i]], DefaultPalette()[i]);
  }
}

TEST(MapToDisplayTest, TransparentPixelsBecomeColorZero) {
  testing::TestPng png_in;
  png_in.width = 3;
  png_in.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
  // Three white pixels with alpha 0, 255 and 1. At alpha 1 the blend over black leaves about 1 of
  // 255 in each channel, whose nearest entry is black.
  png_in.rows = {255, 255, 255, 0, 255, 255, 255, 255, 255, 255, 255, 1};
  const IndexedImage mapped = FromPngBytes(testing::EncodeTestPng(png_in));
  EXPECT_EQ(mapped.pixels[0], 0);
  EXPECT_EQ(mapped.pixels[1], 15);
  EXPECT_EQ(mapped.pixels[2], 0);  // blended over black: black
}

TEST(MapToDisplayTest, AnIndexedPngWithTheDisplayPaletteKeepsItsIndices) {
  IndexedImage picture{16, 16, Bytes(256)};
  for (int i = 0; i < 256; ++i)
    picture.pixels[i] = static_cast<std::uint8_t>(i);
  // The PNG carries the display palette itself, so its indices can be taken over unchanged.
  // Mapping by colour would turn 16 into 0 and 31 into 15, and the comparison below would fail.
  const Bytes png = platform::EncodeIndexedPng(16, 16, picture.pixels.data(),
                                               DefaultPalette());
  EXPECT_EQ(FromPngBytes(png), picture);  // 16, 31 and 248.. included

  // A palette of the first entries only, one of them transparent.
  testing::TestPng png_in;
  png_in.width = 3;
  png_in.color_type = PNG_COLOR_TYPE_PALETTE;
  png_in.rows = {1, 2, 3};
  png_in.palette.assign(DefaultPalette().begin(), DefaultPalette().begin() + 4);
  // The alphas belong to entries 0, 1 and 2, and entry 3, having none, is opaque. Pixel value 2 is
  // thus transparent and becomes 0, while 1 and 3 keep their indices.
  png_in.transparency = {255, 255, 0};
  EXPECT_EQ(FromPngBytes(testing::EncodeTestPng(png_in)).pixels,
            (Bytes{1, 0, 3}));
}

TEST(MapToDisplayTest, AnotherPaletteIsMappedByColor) {
  testing::TestPng png_in;
  png_in.width = 2;
  png_in.color_type = PNG_COLOR_TYPE_PALETTE;
  png_in.rows = {0, 1};
  // The file's index 0 holds display colour 12 and its index 1 holds colour 9. Keeping the indices
  // would give 0 and 1, so the result 12 and 9 shows that the colours were looked up.
  png_in.palette = {DefaultPalette()[12], DefaultPalette()[9]};
  EXPECT_EQ(FromPngBytes(testing::EncodeTestPng(png_in)).pixels,
            (Bytes{12, 9}));
}

TEST(MapToDisplayTest, DitheringChangesAGradientThePlainMappingDoesNot) {
  testing::TestPng png_in;
  png_in.width = 200;
  png_in.height = 100;
  for (int y = 0; y < png_in.height; ++y) {
    // Red runs from 30 to 229, green from 20 to 218 and blue from 255 down to 56, so no channel
    // wraps. The corner pixel is (30, 20, 255), the colour mapped alone at the end of the test.
    for (int x = 0; x < png_in.width; ++x) {
      png_in.rows.insert(png_in.rows.end(),
                         {static_cast<std::uint8_t>(x + 30),
                          static_cast<std::uint8_t>(y * 2 + 20),
                          static_cast<std::uint8_t>(255 - x)});
    }
  }
  const Bytes png = testing::EncodeTestPng(png_in);
  const IndexedImage plain = FromPngBytes(png);
  const IndexedImage dithered = FromPngBytes(png, true);
  EXPECT_NE(plain, dithered);
  // Without dithering each colour maps to one index wherever it stands.
  EXPECT_EQ(plain.pixels[0],
            FromPngBytes(testing::RgbRow({{30, 20, 255}})).pixels[0]);
}

// A flat colour between palette entries goes to the one the eye finds
// nearest: plain RGB distance would pick teal (0, 170, 170) or violet-blue
// (85, 85, 255); with dithering the flat area stays close on average.
TEST(MapToDisplayTest, AFlatBlueStaysBlue) {
  const Rgb blue{48, 112, 192};
  const IndexedImage plain = FromPngBytes(testing::RgbRow({blue}));
  const Rgb mapped = DefaultPalette()[plain.pixels[0]];
  EXPECT_EQ(mapped, (Rgb{0, 125, 255}));
  EXPECT_LE(DeltaE2000(mapped, blue), 10.0);

  // Sixty-four equal pixels give the dithering room to alternate between entries.
  const IndexedImage dithered =
      FromPngBytes(testing::RgbRow(std::vector<Rgb>(64, blue)), true);
  double total = 0;
  for (std::uint8_t index : dithered.pixels) {
    total += DeltaE2000(DefaultPalette()[index], blue);
  }
  // The mean may be twice the limit of the plain mapping, because dithering deliberately mixes in
  // entries farther from the colour.
  EXPECT_LE(total / 64, 20.0);
}

// Red is an exact palette entry and leaves no error to spread. The clear pixels, every fifth one,
// also hold red, so treating them as opaque would give 4 instead of 0, and an error spread from
// them would disturb their neighbours.
TEST(MapToDisplayTest, DitheringLeavesDisplayColoursAndTransparencyAlone) {
  testing::TestPng png_in;
  png_in.width = 40;
  png_in.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
  const Rgb red = DefaultPalette()[4];
  for (int x = 0; x < 40; ++x) {
    const bool clear = x % 5 == 0;
    png_in.rows.insert(
        png_in.rows.end(),
        {red.r, red.g, red.b, static_cast<std::uint8_t>(clear ? 0 : 255)});
  }
  const IndexedImage mapped =
      FromPngBytes(testing::EncodeTestPng(png_in), true);
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(mapped.pixels[x], x % 5 == 0 ? 0 : 4) << x;
  }
}

// A picture of every colour, as the program saves it.
IndexedImage Sample(int width, int height) {
  IndexedImage picture{width, height, Bytes(std::size_t(width) * height)};
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    // The cast keeps the value modulo 256, and the i / 13 term shifts the pattern as it goes on.
    // At i = 37 the sum is 259 + 2 = 261, stored as 5.
    picture.pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 13);
  }
  return picture;
}

TEST(RoundTripTest, PictureFileToPngAndBackKeepsEveryPixel) {
  for (const IndexedImage& picture :
       {Sample(268, 134), Sample(1, 1), Sample(269, 199), Sample(39, 127)}) {
    const Bytes file = BuildPictureFile(picture);
    // The file size does not depend on the picture: 7 header bytes and 58,884 data bytes, which
    // are 4 bytes of block size and room for 58,880 pixels.
    ASSERT_EQ(file.size(), 58891u);
    const IndexedImage block = ExtractBlock(file);
    const Bytes png = platform::EncodeIndexedPng(
        block.width, block.height, block.pixels.data(), DefaultPalette());
    // Going back through the indexed PNG must keep duplicates such as 16 and 31 apart. Whole files
    // are compared, so the header and the zeros behind the block have to match too.
    const Bytes again = BuildPictureFile(FromPngBytes(png));
    EXPECT_EQ(again, file) << picture.width << "x" << picture.height;
  }
}

TEST(ResizeTest, WholePixelsAtEveryScaleAndShape) {
  const IndexedImage picture{2, 1, {3, 4}};
  EXPECT_EQ(ResizeNearest(picture, ScaledSize({2, 1}, 2, false)),
            (IndexedImage{4, 2, {3, 3, 4, 4, 3, 3, 4, 4}}));
  // 4:3 at five times: every pixel a block of 5 x 6 in its own colour.
  const IndexedImage five = ResizeNearest(picture, ScaledSize({2, 1}, 5, true));
  ASSERT_EQ(five.width, 10);
  ASSERT_EQ(five.height, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) {
      ASSERT_EQ(five.pixels[y * 10 + x], x < 5 ? 3 : 4) << x << "," << y;
    }
  }
}

TEST(ResizeTest, SizesScaledAndFitted) {
  // The number is a scale factor when fit is false and the longest side allowed when it is true.
  // With aspect, heights are first stretched by 1.2.
  struct Case {
    PixelSize picture;
    bool aspect;
    int scale_or_longest;
    bool fit;
    PixelSize size;
  };
  // Stretching 134 gives 160.8, rounded to 161. For 10 x 10 within 256, the shown height 12 goes
  // in 21 times, giving 210 x 252. Shrinking 269 x 1 to 16 would leave a height below one half,
  // yet a side never falls under 1 here.
  const Case cases[] = {
      {{268, 134}, true, 1, false, {268, 161}},
      {{268, 134}, true, 2, false, {536, 322}},
      {{2, 5}, true, 3, false, {6, 18}},
      {{268, 134}, false, 3, false, {804, 402}},
      // Enlarged by whole multiples: 39 x 127 is 39 x 152.4 shown, 3 times.
      {{39, 127}, true, 512, true, {117, 457}},
      {{10, 10}, false, 256, true, {250, 250}},
      {{10, 10}, true, 256, true, {210, 252}},
      // Shrunk, the 4:3 shape kept.
      {{269, 199}, true, 256, true, {256, 227}},
      {{269, 199}, false, 128, true, {128, 95}},
      {{268, 134}, true, 128, true, {128, 77}},
      {{269, 1}, false, 16, true, {16, 1}},
      {{1, 1}, true, 1, true, {1, 1}},
  };
  for (const Case& c : cases) {
    const PixelSize size =
        c.fit ? FittedSize(c.picture, c.aspect, c.scale_or_longest)
              : ScaledSize(c.picture, c.scale_or_longest, c.aspect);
    EXPECT_EQ(size, c.size) << c.picture.width << "x" << c.picture.height << " "
                            << c.scale_or_longest;
    // A scaled size has no upper limit to check, as its number is a factor.
    if (c.fit) {
      EXPECT_LE(std::max(size.width, size.height), c.scale_or_longest);
    }
  }
}

TEST(BuildPictureFileTest, TheProgramsHeaderTheBlockThenZeros) {
  // The length 58,884 is E604h, stored low byte first as 04 E6. The width word holds eight times
  // the width, so 2 becomes 16, while the height 3 is stored as it is. Header, size words and six
  // pixels make 7 + 4 + 6 = 17 bytes.
  const Bytes file = BuildPictureFile(IndexedImage{2, 3, Bytes(6, 5)});
  const Bytes start(file.begin(), file.begin() + 17);
  EXPECT_EQ(start, (Bytes{0xFD, 0x00, 0x10, 0x36, 0x00, 0x04, 0xE6, 16, 0, 3, 0,
                          5, 5, 5, 5, 5, 5}));
  EXPECT_TRUE(std::all_of(file.begin() + 17, file.end(),
                          [](std::uint8_t b) { return b == 0; }));
}

// From (51, 1), a block of 269 x 199 reaches exactly to 320 and 200. One more pixel in either
// direction is refused, however small the other side is.
TEST(RequireLoadableTest, TheLargestPictureDrawnAtTheCanvasCorner) {
  EXPECT_NO_THROW(RequireLoadable(269, 199));
  for (auto [w, h] : {std::pair{270, 1}, std::pair{1, 200}}) {
    try {
      // The failure below is reached when nothing is thrown. A catch is used because the message
      // has to be compared as well as the type.
      RequireLoadable(w, h);
      ADD_FAILURE() << w << "x" << h;
    } catch (const Refusal& refusal) {
      EXPECT_EQ(std::string(refusal.what()),
                "too large (" + std::to_string(w) + " \u00d7 " +
                    std::to_string(h) +
                    " pixels; the largest picture drawn at (51, 1) is 269 "
                    "\u00d7 199)");
    }
  }
}

}  // namespace
}  // namespace kelmor::convert
