// The pencil, the undo picture it writes and the colour pick.
#include <gtest/gtest.h>

#include "tests/app/session.h"

namespace kelmor::app::testing {
namespace {

// Picks the colour at driver (x, y) of the strip, then goes on with `rest`.
std::string PickThen(int x, int y, const std::string& rest) {
  // The pick ends at 7 ms, so `rest` has to start later. Driver x is twice the screen column: 200
  // picks at column 100.
  return "1 key a\n5 mouse " + std::to_string(x) + " " + std::to_string(y) +
         "\n6 press left\n7 release left\n" + rest;
}

std::uint8_t UndoPixel(const std::vector<std::uint8_t>& file, int x, int y) {
  // Skips the 7 header bytes and the block's 4 bytes of width and height. Rows of 268 bytes
  // follow, starting at screen column 51 and row 1, so pixel (100, 50) is byte 11 + 49 * 268 + 49
  // = 13192. x must stay within 51 to 318, as 319 would read the first pixel of the next row.
  return file[7 + 4 + (y - 1) * 268 + (x - 51)];
}

TEST(PickColor, ReadsThePixelUnderThePointer) {
  struct Case {
    int driver_x;
    int column;
  };
  // c = 60.5 rounds to column 60, 61.5 to 62.
  for (Case c : {Case{121, 60}, {123, 62}, {200, 100}, {423, 212}}) {
    Session session(PickThen(c.driver_x, 150, "20 end\n"));
    EXPECT_EQ(session.program().current_color, PagePixel(0, c.column))
        << c.driver_x;
  }
}

TEST(PencilStroke, AClickPlotsAndWritesTheUndoPicture) {
  Session session(PickThen(200, 150,
                           "10 mouse 200 50\n11 press left\n12 release left\n"
                           "20 end\n"));
  const std::uint8_t color = PagePixel(0, 100);
  EXPECT_EQ(session.Pixel(100, 50), color);
  auto file = session.File("OOPS.BSV");
  ASSERT_EQ(file.size(), 58891u);
  EXPECT_EQ(file[0], 0xFD);
  // Read low byte first, these are 0x0036, the length 0xE604 = 58884, the width 0x0860 = 2144 bits
  // or 268 pixels, and the height 0x86 = 134.
  EXPECT_EQ(std::vector(file.begin() + 3, file.begin() + 11),
            (std::vector<std::uint8_t>{0x36, 0x00, 0x04, 0xE6, 0x60, 0x08, 0x86,
                                       0x00}));
  EXPECT_EQ(UndoPixel(file, 100, 50), color);
  EXPECT_EQ(UndoPixel(file, 101, 50), 0);
}

TEST(PencilStroke, InColorZeroStillWritesTheUndoPicture) {
  // No colour is picked first, so the pixel looks the same before and after, and the file is what
  // shows that the stroke ran.
  Session session(
      "1 key a\n5 mouse 200 50\n6 press left\n7 release left\n"
      "20 end\n");
  EXPECT_EQ(session.Pixel(100, 50), 0);
  EXPECT_EQ(session.File("OOPS.BSV").size(), 58891u);
}

TEST(PencilStroke, DrawsOnlyInsideTheCanvas) {
  // Out over the toolbox and the frame, and back in.
  Session session(PickThen(
      200, 150,
      "10 mouse 200 50\n11 press left\n12 mouse 20 10\n13 mouse 101 50\n"
      "14 mouse 637 60\n15 mouse 210 70\n16 release left\n30 end\n"));
  const std::uint8_t color = PagePixel(0, 100);
  EXPECT_FALSE(session.quit());  // the stroke passed the quit cell
  EXPECT_EQ(session.Pixel(100, 50), color);
  // The half rounds to the even 318, the last canvas column; rounded up it would land on the frame
  // at 319.
  EXPECT_EQ(session.Pixel(318, 60), color);  // c = 318.5
  EXPECT_EQ(session.Pixel(105, 70), color);
  EXPECT_EQ(session.Pixel(10, 10), 7);   // toolbox untouched
  EXPECT_EQ(session.Pixel(50, 50), 15);  // c = 50.5 lands on the frame
  EXPECT_EQ(session.Pixel(319, 60), 15);
  EXPECT_EQ(UndoPixel(session.File("OOPS.BSV"), 105, 70), color);
}

TEST(PencilStroke, SecondButtonEndsTheStroke) {
  Session session(PickThen(
      200, 150,
      "10 mouse 200 50\n11 press left\n12 press right\n13 mouse 220 80\n"
      "14 release all\n30 end\n"));
  const std::uint8_t color = PagePixel(0, 100);
  EXPECT_EQ(session.Pixel(100, 50), color);
  // The left button is still down during this move, so a plotted pixel here would mean that the
  // right press had not ended the stroke.
  EXPECT_EQ(session.Pixel(110, 80), 0);
  EXPECT_EQ(UndoPixel(session.File("OOPS.BSV"), 100, 50), color);
}

TEST(PencilStroke, RestoresTheWholeScreenAsClip) {
  Session session(
      "1 key a\n5 mouse 200 50\n6 press left\n7 release left\n"
      "20 end\n");
  const platform::ClipRect& clip = session.program().display.clip();
  EXPECT_EQ(clip.left, 0);
  EXPECT_EQ(clip.top, 0);
  EXPECT_EQ(clip.right, 319);
  EXPECT_EQ(clip.bottom, 199);
}

}  // namespace
}  // namespace kelmor::app::testing
