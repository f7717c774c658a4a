// The picture as shown: colours, the arrow over it, the smooth enlargement.
#include "hosts/shared/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/palette.h"

namespace kelmor::shared {
namespace {

// Checks how a screen of palette indices becomes pixels and how the pointer's arrow is laid over
// them. Pointer columns run 0..639 but a spot counts 320 columns, so CursorSpotFor halves them and
// DrawCursor doubles them again on a 640-wide frame. CursorRect must agree with DrawCursor on
// which pixels were touched. ScaleScreen goes straight from the screen to packed RGB bytes.
constexpr std::uint32_t kOutline = 0xFF000000;
constexpr std::uint32_t kBody = 0xFFFFFFFF;

TEST(CursorSpotFor, ThePixelThePencilPlots) {
  struct Case {
    int x, y;
    CursorSpot spot;
  };
  // An odd x falls between two columns and goes to the even one: 101 / 2 = 50.5 gives 50, but 103
  // / 2 = 51.5 gives 52. For 639 that is 320, one past the last column.
  for (const Case& c : {
           Case{0, 0, {0, 0}}, Case{100, 7, {50, 7}},
           Case{101, 7, {50, 7}},  // column 50.5 plots at 50
           Case{103, 7, {52, 7}},  // column 51.5 plots at 52
           Case{637, 199, {318, 199}},
           Case{639, 199, {320, 199}},  // off the screen: the arrow is clipped
       }) {
    EXPECT_EQ(shared::CursorSpotFor({c.x, c.y, 0}), c.spot) << c.x;
  }
}

TEST(ConvertFrame, DisplayPaletteColors) {
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::ScreenMode::kGraphics;
  screen->graphics[0] = 15;
  screen->graphics[1] = 4;
  screen->graphics[320] = 40;
  // Output rows start 330 apart though 320 pixels are filled, so index 320, the first pixel of the
  // second row, lands at out[330].
  std::vector<std::uint32_t> out(330 * 200, 1);
  shared::ConvertFrame(*screen, out.data(), 330);
  EXPECT_EQ(out[0], 0xFFFFFFFFu);
  EXPECT_EQ(out[1], 0xFFAA0000u);
  EXPECT_EQ(out[2], 0xFF000000u);
  EXPECT_EQ(out[330], 0xFFFF0000u);
  EXPECT_EQ(out[320], 1u);  // the pitch's padding is left alone
}

// The tip the user sees is the pixel that draws: white, outlined.
TEST(DrawCursor, WhiteTipOnTheSpotClippedToTheFrame) {
  constexpr int kPitch = 330;
  std::vector<std::uint32_t> frame(kPitch * 200, 7);
  // The tip is on the last column but one. Whatever the arrow draws past column 319 would land in
  // the padding if it were not cut at the width.
  shared::DrawCursor(frame.data(), kPitch, 320, {318, 188});
  EXPECT_EQ(frame[188 * kPitch + 318], kBody);
  EXPECT_EQ(frame[188 * kPitch + 317], kOutline);
  EXPECT_EQ(frame[187 * kPitch + 318], kOutline);
  EXPECT_EQ(frame[187 * kPitch + 317], kOutline);
  EXPECT_EQ(frame[190 * kPitch + 319], kBody);
  for (int y = 0; y < 200; ++y) {
    for (int x = 320; x < kPitch; ++x) ASSERT_EQ(frame[y * kPitch + x], 7u);
  }
  EXPECT_EQ(frame[186 * kPitch + 318], 7u);
  EXPECT_EQ(frame[188 * kPitch + 316], 7u);
}

TEST(CursorRect, BoundsWhatDrawCursorDraws) {
  for (const CursorSpot spot : {CursorSpot{100, 50}, CursorSpot{0, 0},
                                CursorSpot{318, 195}, CursorSpot{320, 199}}) {
    for (const int width : {320, 640}) {
      std::vector<std::uint32_t> frame(width * 200, 7);
      shared::DrawCursor(frame.data(), width, width, spot);
      const platform::view::ViewRect rect = shared::CursorRect(width, spot);
      int drawn = 0;
      for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < width; ++x) {
          if (frame[y * width + x] == 7u) continue;
          ++drawn;
          ASSERT_TRUE(x >= rect.x && x < rect.x + rect.width && y >= rect.y &&
                      y < rect.y + rect.height)
              << spot.x << "," << spot.y << " width " << width;
        }
      }
      // A width of 0 must mean that nothing was drawn, and the reverse.
      EXPECT_EQ(drawn > 0, rect.width > 0) << spot.x << "," << spot.y;
    }
  }
}

TEST(DrawCursor, TwoPixelsWideOnTheTextScreen) {
  std::vector<std::uint32_t> frame(640 * 200, 7);
  // The spot is still in 320-column terms: column 10 becomes pixels 20 and 21, and the outline on
  // its left 18 and 19. Rows are not doubled.
  shared::DrawCursor(frame.data(), 640, 640, {10, 20});
  EXPECT_EQ(frame[20 * 640 + 20], kBody);
  EXPECT_EQ(frame[20 * 640 + 21], kBody);
  EXPECT_EQ(frame[20 * 640 + 19], kOutline);
  EXPECT_EQ(frame[20 * 640 + 18], kOutline);
  EXPECT_EQ(frame[20 * 640 + 22], kOutline);
  EXPECT_EQ(frame[20 * 640 + 17], 7u);
}

TEST(ScaleScreen, WholeFactorsRepeatPixelsExactly) {
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::ScreenMode::kGraphics;
  // 7 and 256 share no factor, so the indices run through all 256 colours and neighbours differ,
  // which exposes a shift of a single pixel.
  for (int i = 0; i < 320 * 200; ++i) screen->graphics[i] = i * 7 % 256;
  const RgbImage image = ScaleScreen(*screen, 640, 400);
  const auto& palette = platform::DefaultPalette();
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const platform::Rgb& want =
          palette[screen->graphics[y / 2 * 320 + x / 2]];
      const std::uint8_t* got = &image.rgb[(y * 640 + x) * 3];
      ASSERT_EQ((platform::Rgb{got[0], got[1], got[2]}), want) << x << "," << y;
    }
  }
}

// At 4:3 each pixel row becomes 4.8 rows: the edge between two colours is
// blended over one row at most.
TEST(ScaleScreen, EdgesStaySharpAtFourByThree) {
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::ScreenMode::kGraphics;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      screen->graphics[y * 320 + x] = (y / 10 + x / 10) % 2 ? 15 : 0;
    }
  }
  const RgbImage image = ScaleScreen(*screen, 1280, 960);
  ASSERT_EQ(image.rgb.size(), 1280u * 960 * 3);
  int blended_rows = 0;
  for (int y = 0; y < 960; ++y) {
    const std::uint8_t value = image.rgb[y * 1280 * 3];
    if (value != 0 && value != 255) ++blended_rows;
  }
  EXPECT_LE(blended_rows, 19);  // one per edge between the 20 bands
  for (int x = 0; x < 1280; ++x) {
    // Row 24 is the middle of the first band, rows 0..47, so only upright edges cross it. The
    // width grows by exactly 4, which leaves nothing to blend.
    const std::uint8_t value = image.rgb[(24 * 1280 + x) * 3];
    EXPECT_TRUE(value == 0 || value == 255) << "column " << x;
  }
}

TEST(ScaleScreen, TextScreenUsesItsOwnWidth) {
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::ScreenMode::kText;
  // The last pixel of the first 640-wide row doubles to columns 1278 and 1279. Read at 320 to a
  // row, it would end the second row instead.
  screen->text[639] = 15;
  const RgbImage image = ScaleScreen(*screen, 1280, 960);
  EXPECT_EQ(image.rgb[(1279) * 3], 255);
  EXPECT_EQ(image.rgb[(1277) * 3], 0);
}

}  // namespace
}  // namespace kelmor::shared
