// ClearClipArea: a set clip rectangle is cleared alone; the whole screen
// clears everything and homes the text cursor.
#include <gtest/gtest.h>

#include "platform/display.h"

namespace kelmor::platform {
namespace {

// Paints the screen in colour 9, calls ClearClipArea and reads pixels back, once with a clip
// rectangle set and once without.
TEST(ClearClipArea, ClearsOnlyTheSetRectangle) {
  Screen screen;
  Display display(screen);
  display.SetGraphicsScreen();
  display.FillBox(0, 0, 319, 199, 9);
  display.SetClip(51, 1, 318, 134);
  display.ClearClipArea();
  // ReadPixel answers -1 outside the clip, so the neighbours can be read only after the reset.
  display.ResetClip();
  EXPECT_EQ(display.ReadPixel(51, 1), 0);
  EXPECT_EQ(display.ReadPixel(318, 134), 0);
  EXPECT_EQ(display.ReadPixel(50, 1), 9);
  EXPECT_EQ(display.ReadPixel(319, 134), 9);
  EXPECT_EQ(display.ReadPixel(51, 0), 9);
  EXPECT_EQ(display.ReadPixel(51, 135), 9);
}

TEST(ClearClipArea, WholeScreenClearsAllAndHomesTheCursor) {
  Screen screen;
  Display display(screen);
  display.SetGraphicsScreen();
  display.SetTextRows(24, 25);
  display.FillBox(0, 0, 319, 199, 9);
  display.PrintText("abc", true);
  display.ClearClipArea();
  EXPECT_EQ(display.ReadPixel(0, 0), 0);
  EXPECT_EQ(display.ReadPixel(319, 199), 0);
  // Home is the first of the text rows set above, 24, and not row 1 of the screen.
  EXPECT_EQ(display.cursor_row(), 24);
  EXPECT_EQ(display.cursor_column(), 1);
}

}  // namespace
}  // namespace kelmor::platform
