// Image blocks: header words, size refusals, the clip test of a draw, and
// what a draw changes.
#include "storage/image_block.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "platform/layout.h"
#include "storage/picture_file.h"
#include "tests/storage/storage_rig.h"

namespace kelmor::storage {
namespace {

using platform::ClipRect;

// Copies rectangles of the screen into the work buffer and draws them back. A block is two 16-bit
// words, the width in pixels times 8 and the height, then one byte a pixel, row by row from offset
// 4. Tests either let CopyBlock build the block or write a header by hand, then compare single
// pixels or the whole screen. Draws go through the rig's pictures, or straight to DrawImageBlock
// where a test chooses the clip or a position off the screen.
constexpr ClipRect kWholeScreen{};
constexpr ClipRect kCanvasClip{platform::kCanvas.left, platform::kCanvas.top,
                               platform::kCanvas.right,
                               platform::kCanvas.bottom};

class ImageBlockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_->PaintScreen(0);
    // The 0xAA fill marks the bytes a copy leaves alone, which shows where a block ends and that a
    // refused copy wrote nothing.
    rig_->buffer.fill(0xAA);
  }
  // Puts a block header for `width_word`, `height` in the buffer.
  void SetHeader(std::uint16_t width_word, std::uint16_t height) {
    // Words are stored unchecked, so a test can give a width with leftover bits or a value that is
    // negative as a signed word.
    WriteWord(&rig_->buffer[0], width_word);
    WriteWord(&rig_->buffer[2], height);
  }

  std::unique_ptr<PicturesRig> rig_ = std::make_unique<PicturesRig>();
};

TEST_F(ImageBlockTest, CanvasBlockFromEitherCornerOrder) {
  struct Corners {
    double x1, y1, x2, y2;
  };
  for (Corners c : {Corners{51, 1, 318, 134},
                    {318, 134, 51, 1},
                    {51, 134, 318, 1},
                    {318, 1, 51, 134}}) {
    rig_->buffer.fill(0xAA);
    rig_->pictures.CopyBlock(c.x1, c.y1, c.x2, c.y2);
    const WorkBuffer& b = rig_->buffer;
    // Both corners belong to the block: 318 - 51 + 1 = 268 columns, stored as 268 * 8 = 2144, and
    // 134 rows. With the 4 header bytes that makes 4 + 268 * 134 = 35,916 bytes.
    EXPECT_EQ(ReadWord(&b[0]), 2144);
    EXPECT_EQ(ReadWord(&b[2]), 134);
    EXPECT_EQ(b[4], rig_->pixel(51, 1));
    EXPECT_EQ(b[4 + 267], rig_->pixel(318, 1));
    EXPECT_EQ(b[4 + 268], rig_->pixel(51, 2));
    EXPECT_EQ(b[35915], rig_->pixel(318, 134));
    EXPECT_EQ(b[35916], 0xAA) << "the block ends after 35,916 bytes";
  }
}

TEST_F(ImageBlockTest, CopyRefusesMoreThanTheBufferHolds) {
  EXPECT_EQ(FailureOf([&] { rig_->pictures.CopyBlock(0, 0, 319, 199); }),
            platform::kIllegalCall);
  // One row too many: 185 rows need 4 + 320 * 185 = 59,204 bytes. The 184 rows copied below need
  // 58,884, so their last pixel is at index 58,883.
  EXPECT_EQ(FailureOf([&] { rig_->pictures.CopyBlock(0, 0, 319, 184); }),
            platform::kIllegalCall);
  WorkBuffer untouched;
  untouched.fill(0xAA);
  EXPECT_EQ(rig_->buffer, untouched);

  rig_->pictures.CopyBlock(0, 0, 319, 183);
  EXPECT_EQ(ReadWord(&rig_->buffer[0]), 2560);
  EXPECT_EQ(ReadWord(&rig_->buffer[2]), 184);
  EXPECT_EQ(rig_->buffer[58883], rig_->pixel(319, 183));
}

TEST_F(ImageBlockTest, CopyRoundsHalvesToEven) {
  // Rounding halves up would give columns 51 to 53, also three wide, so it is the pixel checks and
  // not the width that tell the two apart.
  rig_->pictures.CopyBlock(50.5, 1, 52.5, 1);  // columns 50 .. 52
  EXPECT_EQ(ReadWord(&rig_->buffer[0]), 3 * 8);
  EXPECT_EQ(rig_->buffer[4], rig_->pixel(50, 1));
  EXPECT_EQ(rig_->buffer[6], rig_->pixel(52, 1));
}

TEST_F(ImageBlockTest, ColumnOffTheScreenIsStoredAsColorZero) {
  // In memory column 320 of row 5 is the same byte as column 0 of row 6 (5 * 320 + 320 = 6 * 320).
  // A copy that simply ran on would store 99 instead of 0.
  rig_->pixel(0, 6) = 99;                      // the next row's first pixel
  rig_->pictures.CopyBlock(318, 5, 319.5, 5);  // 319.5 rounds to 320
  EXPECT_EQ(ReadWord(&rig_->buffer[0]), 3 * 8);
  EXPECT_EQ(rig_->buffer[4], rig_->pixel(318, 5));
  EXPECT_EQ(rig_->buffer[5], rig_->pixel(319, 5));
  EXPECT_EQ(rig_->buffer[6], 0);
}

TEST_F(ImageBlockTest, DrawChecksTheFarCornerAgainstTheClip) {
  struct Case {
    const char* what;
    std::uint16_t width_word, height;
    int x, y;
    ClipRect clip;
    int failure;
  };
  // The far corner is x + width - 1: from 51, 269 pixels end at 319, on the screen but past the
  // canvas's 318, and 270 end at 320, off both. The negative sizes need a refusal of their own:
  // 0xFFF8 is -8, a width of -1, whose far corner 100 - 1 - 1 = 98 lies inside the clip. The last
  // case fits the screen exactly, so its 64,000 pixels are what refuses it.
  for (Case c : {
           Case{"269 wide, whole screen", 269 * 8, 100, 51, 1, kWholeScreen, 0},
           {"269 wide, canvas", 269 * 8, 100, 51, 1, kCanvasClip, 5},
           {"270 wide, whole screen", 270 * 8, 100, 51, 1, kWholeScreen, 5},
           {"270 wide, canvas", 270 * 8, 100, 51, 1, kCanvasClip, 5},
           {"canvas block, canvas", 2144, 134, 51, 1, kCanvasClip, 0},
           {"canvas block a row lower", 2144, 134, 51, 2, kCanvasClip, 5},
           {"page at (50,144), canvas", 162 * 8, 38, 50, 144, kCanvasClip, 5},
           {"page at (50,144), whole screen", 162 * 8, 38, 50, 144,
            kWholeScreen, 0},
           {"remainder of the width dropped", 2144 + 7, 134, 51, 1, kCanvasClip,
            0},
           {"under 8 bits wide", 7, 10, 0, 0, kWholeScreen, 5},
           {"no height", 80, 0, 0, 0, kWholeScreen, 5},
           {"negative width", 0xFFF8, 10, 100, 0, kWholeScreen, 5},
           {"negative height", 80, 0xFFFF, 0, 100, kWholeScreen, 5},
           {"more pixels than the buffer", 320 * 8, 200, 0, 0, kWholeScreen, 5},
       }) {
    rig_->PaintScreen(1);
    SetHeader(c.width_word, c.height);
    auto before = rig_->screen.graphics;
    int failure = FailureOf([&] {
      DrawImageBlock(rig_->buffer, rig_->screen.graphics, c.clip, c.x, c.y);
    });
    EXPECT_EQ(failure, c.failure) << c.what;
    if (failure != 0) {
      EXPECT_EQ(rig_->screen.graphics, before) << c.what;
    }
  }
}

TEST_F(ImageBlockTest, DrawUsesTheWidthWithoutRemainder) {
  // The word 29 gives 29 / 8 = 3 pixels, so the second row starts with value 3. A width rounded up
  // to 4 would put that 3 at (13, 10), the pixel kept in `beside`.
  SetHeader(3 * 8 + 5, 2);
  for (int i = 0; i < 6; ++i)
    rig_->buffer[4 + i] = static_cast<std::uint8_t>(i);
  const std::uint8_t beside = rig_->pixel(13, 10);
  rig_->pictures.DrawBlock(10, 10);
  EXPECT_EQ(rig_->pixel(10, 10), 0);
  EXPECT_EQ(rig_->pixel(12, 10), 2);
  EXPECT_EQ(rig_->pixel(10, 11), 3);
  EXPECT_EQ(rig_->pixel(12, 11), 5);
  EXPECT_EQ(rig_->pixel(13, 10), beside);
}

TEST_F(ImageBlockTest, CanvasRoundTripRestoresOnlyTheCanvas) {
  rig_->pictures.CopyBlock(platform::kCanvas.left, platform::kCanvas.top,
                           platform::kCanvas.right, platform::kCanvas.bottom);
  // A second rig painted with the same argument as in SetUp stands for the screen as it was
  // copied. The first is then repainted with 50, so restored pixels can be told from those left
  // alone.
  auto painted = std::make_unique<PicturesRig>();
  painted->PaintScreen(0);
  rig_->PaintScreen(50);
  auto drawn_over = rig_->screen.graphics;
  rig_->pictures.DrawBlock(platform::kCanvas.left, platform::kCanvas.top);
  for (int y = 0; y < platform::kScreenHeight; ++y) {
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      bool in_canvas =
          x >= platform::kCanvas.left && x <= platform::kCanvas.right &&
          y >= platform::kCanvas.top && y <= platform::kCanvas.bottom;
      std::uint8_t want =
          in_canvas ? painted->pixel(x, y) : drawn_over[y * 320 + x];
      ASSERT_EQ(rig_->pixel(x, y), want) << "at " << x << "," << y;
    }
  }
}

TEST_F(ImageBlockTest, PixelsLeftOfTheScreenAreNotDrawn) {
  SetHeader(20 * 8, 1);
  for (int i = 0; i < 20; ++i)
    rig_->buffer[4 + i] = static_cast<std::uint8_t>(i);
  auto before = rig_->screen.graphics;
  // Values 0 to 9 fall on columns -10 to -1 and are skipped, so column 0 gets 10 and column 9 gets
  // 19. Without the skip they would land in memory just before row 5, at the end of row 4, which
  // the last check looks at.
  DrawImageBlock(rig_->buffer, rig_->screen.graphics, kWholeScreen, -10, 5);
  EXPECT_EQ(rig_->pixel(0, 5), 10);
  EXPECT_EQ(rig_->pixel(9, 5), 19);
  EXPECT_EQ(rig_->pixel(10, 5), before[5 * 320 + 10]);
  EXPECT_EQ(rig_->pixel(319, 4), before[4 * 320 + 319]);
}

}  // namespace
}  // namespace kelmor::storage
