// The picture as shown: colours, the arrow over it, the smooth enlargement.
#include "platform/sdl/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/palette.h"

namespace kelmor::platform::sdl {
namespace {

// Colours are 0xAARRGGBB with the alpha at its highest, so outline and body are opaque black and
// white.
constexpr std::uint32_t kOutline = 0xFF000000;
constexpr std::uint32_t kBody = 0xFFFFFFFF;

TEST(CursorSpotFor, ThePixelThePencilPlots) {
  struct Case {
    int x, y;
    CursorSpot spot;
  };
  // The pointer runs over 640 columns and the spot over 320, so x is halved, with halves going to
  // the even column: 50.5 to 50, but 51.5 to 52. That is why 639, or 319.5, lands on 320, one past
  // the last column.
  for (const Case& c : {
           Case{0, 0, {0, 0}}, Case{100, 7, {50, 7}},
           Case{101, 7, {50, 7}},  // column 50.5 plots at 50
           Case{103, 7, {52, 7}},  // column 51.5 plots at 52
           Case{637, 199, {318, 199}},
           Case{639, 199, {320, 199}},  // off the screen: the arrow is clipped
       }) {
    EXPECT_EQ(CursorSpotFor({c.x, c.y, 0}), c.spot) << c.x;
  }
}

TEST(ConvertFrame, DisplayPaletteColours) {
  auto screen = std::make_unique<Screen>();
  screen->mode = ScreenMode::kGraphics;
  screen->graphics[0] = 15;
  screen->graphics[1] = 4;
  screen->graphics[320] = 40;
  // The buffer is wider than the picture, 330 to 320, and filled with 1, which no opaque colour
  // equals. A write into the padding would show.
  std::vector<std::uint32_t> out(330 * 200, 1);
  ConvertFrame(*screen, out.data(), 330);
  EXPECT_EQ(out[0], 0xFFFFFFFFu);
  EXPECT_EQ(out[1], 0xFFAA0000u);
  EXPECT_EQ(out[2], 0xFF000000u);
  // Row 1 starts at the pitch, not at the picture's width: this is graphics[320].
  EXPECT_EQ(out[330], 0xFFFF0000u);
  EXPECT_EQ(out[320], 1u);  // the pitch's padding is left alone
}

TEST(DrawCursor, TipOnTheSpotClippedToTheFrame) {
  constexpr int kPitch = 330;
  std::vector<std::uint32_t> frame(kPitch * 200, 7);
  // From this spot the arrow runs past both the right and the bottom edge, so it has to be cut on
  // both sides.
  DrawCursor(frame.data(), kPitch, 320, {318, 195});
  EXPECT_EQ(frame[195 * kPitch + 318], kOutline);
  EXPECT_EQ(frame[197 * kPitch + 319], kBody);
  for (int y = 0; y < 200; ++y) {
    // Columns from 320 on are padding; the cut goes by the width given, not by the pitch.
    for (int x = 320; x < kPitch; ++x) ASSERT_EQ(frame[y * kPitch + x], 7u);
  }
  EXPECT_EQ(frame[194 * kPitch + 318], 7u);
  EXPECT_EQ(frame[195 * kPitch + 317], 7u);
}

TEST(DrawCursor, TwoPixelsWideOnTheTextScreen) {
  std::vector<std::uint32_t> frame(640 * 200, 7);
  // The spot is given in columns of the 320 wide screen. Column 10 becomes 20 here and each arrow
  // pixel covers two columns, so the tip fills 20 and 21, and the body pixel one column on starts
  // at 22.
  DrawCursor(frame.data(), 640, 640, {10, 20});
  EXPECT_EQ(frame[20 * 640 + 20], kOutline);
  EXPECT_EQ(frame[20 * 640 + 21], kOutline);
  EXPECT_EQ(frame[20 * 640 + 22], 7u);
  EXPECT_EQ(frame[22 * 640 + 22], kBody);
  EXPECT_EQ(frame[20 * 640 + 19], 7u);
}

TEST(ScaleScreen, WholeFactorsRepeatPixelsExactly) {
  auto screen = std::make_unique<Screen>();
  screen->mode = ScreenMode::kGraphics;
  for (int i = 0; i < 320 * 200; ++i) screen->graphics[i] = i * 7 % 256;
  const RgbImage image = ScaleScreen(*screen, 640, 400);
  const auto& palette = DefaultPalette();
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Each screen pixel fills a block of 2 x 2, so (5, 3) in the image comes from (2, 1) on the
      // screen.
      const Rgb& want = palette[screen->graphics[y / 2 * 320 + x / 2]];
      const std::uint8_t* got = &image.rgb[(y * 640 + x) * 3];
      ASSERT_EQ((Rgb{got[0], got[1], got[2]}), want) << x << "," << y;
    }
  }
}

// At 4:3 each pixel row becomes 4.8 rows: the edge between two colours is
// blended over one row at most.
TEST(ScaleScreen, EdgesStaySharpAtFourByThree) {
  auto screen = std::make_unique<Screen>();
  screen->mode = ScreenMode::kGraphics;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // A chessboard of white and black squares, 10 pixels a side.
      screen->graphics[y * 320 + x] = (y / 10 + x / 10) % 2 ? 15 : 0;
    }
  }
  const RgbImage image = ScaleScreen(*screen, 1280, 960);
  ASSERT_EQ(image.rgb.size(), 1280u * 960 * 3);
  int blended_rows = 0;
  for (int y = 0; y < 960; ++y) {
    // Follows the image's first column downwards. A band of 10 rows becomes 48 rows there, and
    // only a blended row has a value between black and white.
    const std::uint8_t value = image.rgb[y * 1280 * 3];
    if (value != 0 && value != 255) ++blended_rows;
  }
  EXPECT_LE(blended_rows, 19);  // one per edge between the 20 bands
  for (int x = 0; x < 1280; ++x) {
    // Row 24 is the middle of the first band. Across, the factor is a whole 4, so no column may be
    // blended at all.
    const std::uint8_t value = image.rgb[(24 * 1280 + x) * 3];
    EXPECT_TRUE(value == 0 || value == 255) << "column " << x;
  }
}

TEST(ScaleScreen, TextScreenUsesItsOwnWidth) {
  auto screen = std::make_unique<Screen>();
  screen->mode = ScreenMode::kText;
  screen->text[639] = 15;
  const RgbImage image = ScaleScreen(*screen, 1280, 960);
  // At 640 columns each text pixel is 2 wide: pixel 639 fills columns 1278 and 1279, while 1277
  // still belongs to the black pixel 638.
  EXPECT_EQ(image.rgb[(1279) * 3], 255);
  EXPECT_EQ(image.rgb[(1277) * 3], 0);
}

}  // namespace
}  // namespace kelmor::platform::sdl
