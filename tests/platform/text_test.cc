// The text grid: rows, cursor, wrapping, scrolling and cells.
#include <gtest/gtest.h>

#include <string>

#include "platform/display.h"
#include "platform/failure.h"
#include "platform/font.h"
#include "tests/platform/screen_text.h"

namespace kelmor::platform {
namespace {

// Prints through a Display and then reads the Screen it was built on, checking the character codes
// in the cells, the glyph pixels and the cursor. StatusLines confines text to rows 24 and 25 of
// the graphics screen, where ending a line on the bottom row scrolls. TextGrid and TextScreen
// replace that setup to use all the rows of the graphics and the text screen, and share the
// helpers. Rows and columns count from 1, pixels from 0.
class StatusLines : public testing::Test {
 protected:
  // Choosing a screen gives the text all its rows again, so the rows are narrowed only afterwards.
  void SetUp() override {
    display.SetGraphicsScreen();
    display.SetTextRows(24, 25);
  }
  // The colour of pixel (x, y) of the cell at (row, column).
  int CellPixel(int row, int column, int x, int y) const {
    // The width follows the current mode. Row 24 starts at pixel row (24 - 1) * 8 = 184.
    int width = screen.pixel_width();
    return screen.pixels()[((row - 1) * 8 + y) * width + (column - 1) * 8 + x];
  }
  bool CellBlank(int row, int column) const {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        if (CellPixel(row, column, x, y) != 0) return false;
      }
    }
    return true;
  }
  void ExpectGlyph(int row, int column, unsigned char code, int ink) const {
    const Glyph& glyph = GlyphFor(code);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // The high bit of a glyph byte is its leftmost pixel. Pixels without ink must be 0, so the
        // background is checked as well.
        EXPECT_EQ(CellPixel(row, column, x, y),
                  (glyph[y] & (0x80 >> x)) ? ink : 0)
            << x << "," << y;
      }
    }
  }
  void ExpectCursor(int row, int column) const {
    EXPECT_EQ(display.cursor_row(), row);
    EXPECT_EQ(display.cursor_column(), column);
  }
  // The second number ends the line. Each brings its own sign place and closing space, so 0 and 0
  // print as " 0  0 ", which RowText trims at the end.
  void ShowPosition(double column, double row) {
    display.PrintNumber(column, false);
    display.PrintNumber(row, true);
  }

  // Declared before the display, which is built from it: members are constructed in this order.
  Screen screen;
  Display display{screen};
};

TEST_F(StatusLines, FirstPositionLineLeavesTheCursorOnTheBottomRow) {
  ShowPosition(0, 0);
  EXPECT_EQ(RowText(screen, 24), " 0  0");
  EXPECT_EQ(RowText(screen, 25), "");
  ExpectCursor(25, 1);
}

// From the second line on, printing happens on row 25 and ending the line moves it to row 24, over
// the line before.
TEST_F(StatusLines, EveryLaterPositionLineScrollsOntoTheUpperRow) {
  ShowPosition(0, 0);
  ShowPosition(99, 59);
  EXPECT_EQ(RowText(screen, 24), " 99  59");
  EXPECT_EQ(RowText(screen, 25), "");
  ExpectCursor(25, 1);
  ShowPosition(-0.5, 133);
  EXPECT_EQ(RowText(screen, 24), "-.5  133");
  EXPECT_EQ(RowText(screen, 25), "");
  ExpectCursor(25, 1);
}

// "top" ends on row 24 and "bottom" is printed on row 25, so the one scroll puts "bottom" over
// "top". The pixel set in row 23 lies outside the text rows and has to stay.
TEST_F(StatusLines, ScrollingMovesPixelsAndClearsTheBottomRow) {
  screen.graphics[183 * kScreenWidth + 5] = 9;  // last pixel row of row 23
  display.PrintText("top", true);
  display.PrintText("bottom", false);
  display.EndLine();
  EXPECT_EQ(RowText(screen, 24), "bottom");
  EXPECT_EQ(RowText(screen, 25), "");
  ExpectGlyph(24, 1, 'b', 15);
  ExpectGlyph(24, 6, 'm', 15);
  for (int column = 1; column <= kGraphicsColumns; ++column) {
    EXPECT_TRUE(CellBlank(25, column)) << column;
  }
  EXPECT_EQ(screen.graphics[183 * kScreenWidth + 5], 9);
}

// With a single row there is nothing to move up, so the scroll only clears it and the text is gone
// at once.
TEST_F(StatusLines, ASingleTextRowIsClearedByEndingTheLine) {
  display.SetTextRows(25, 25);
  display.PrintText("gone", true);
  EXPECT_EQ(RowText(screen, 25), "");
  EXPECT_TRUE(CellBlank(25, 1));
  ExpectCursor(25, 1);
}

TEST_F(StatusLines, ClearTextRowsTouchesNothingAbove) {
  screen.graphics[183 * kScreenWidth] = 4;
  display.PrintText("Fill: Choose Border Color", true);
  // Leaves a line open on row 25, so that clearing has to close it and bring the cursor back to
  // row 24.
  display.PrintText("x", false);
  display.ClearTextRows();
  EXPECT_EQ(RowText(screen, 24), "");
  EXPECT_EQ(RowText(screen, 25), "");
  EXPECT_TRUE(CellBlank(24, 1));
  EXPECT_TRUE(CellBlank(25, 1));
  EXPECT_EQ(screen.graphics[183 * kScreenWidth], 4);
  ExpectCursor(24, 1);
  EXPECT_FALSE(display.line_open());
}

TEST_F(StatusLines, LineOpenUntilTheLineEnds) {
  EXPECT_FALSE(display.line_open());
  display.PrintNumber(12, false);
  EXPECT_TRUE(display.line_open());
  display.PrintText("Circle", true);
  EXPECT_FALSE(display.line_open());
  // An empty text writes no cell, so it does not open a line.
  display.PrintText("", false);
  EXPECT_FALSE(display.line_open());
}

TEST_F(StatusLines, ACellIsWrittenWholeInWhiteOnBlack) {
  // Fills the cell of row 25 with another colour first, so that the glyph check fails if the
  // background is left as it was.
  for (int y = 192; y < 200; ++y) {
    for (int x = 0; x < 8; ++x) screen.graphics[y * kScreenWidth + x] = 9;
  }
  display.SetTextRows(25, 25);
  display.PrintText("A", false);
  ExpectGlyph(25, 1, 'A', 15);
  EXPECT_EQ(screen.cells[24 * kGraphicsColumns], 'A');
}

// Text that wraps over several rows, printed from inside a row, on both
// screens: every cell shows its own character's glyph in the screen's ink.
TEST_F(StatusLines, EveryCellOfWrappedTextShowsItsGlyph) {
  struct Case {
    bool graphics;
    int ink;
  };
  for (Case c : {Case{true, 15}, Case{false, 7}}) {
    if (c.graphics) {
      display.SetGraphicsScreen();
    } else {
      display.SetTextScreen();
    }
    const int columns = screen.columns();
    std::string text;
    // Codes 33 to 126 leave out the space, so every cell has a visible character to compare.
    for (int i = 0; i < 2 * columns + 9; ++i)
      text += static_cast<char>(33 + i % 94);
    display.PrintText("ab", false);
    // An item that does not fit in the rest of a row starts on the next one. This piece is cut to
    // fit exactly beside "ab", which keeps the cells in step with the index below.
    display.PrintText(text.substr(0, columns - 2), false);  // fills row 1
    display.PrintText(text.substr(columns - 2), false);
    for (int i = 0; i < 2 + static_cast<int>(text.size()); ++i) {
      const unsigned char code = i < 2 ? "ab"[i] : text[i - 2];
      const int row = 1 + i / columns;
      const int column = 1 + i % columns;
      ExpectGlyph(row, column, code, c.ink);
      EXPECT_EQ(screen.cells[(row - 1) * columns + column - 1], code)
          << row << "," << column;
    }
    // 2 + 2 * columns + 9 characters fill two rows and 11 cells of the third.
    ExpectCursor(3, 12);
    EXPECT_TRUE(CellBlank(3, 12));
  }
}

// Leaves out SetTextRows, so text starts at row 1 and has the whole screen of 40 columns; tests
// that scroll narrow the rows themselves.
class TextGrid : public StatusLines {
 protected:
  void SetUp() override { display.SetGraphicsScreen(); }
};

TEST_F(TextGrid, AnItemThatDoesNotFitStartsOnTheNextRow) {
  display.PrintText(std::string(35, 'a'), false);
  display.PrintText("12345", false);  // exactly fills the row
  EXPECT_EQ(RowText(screen, 1), std::string(35, 'a') + "12345");
  display.PrintText("xy", false);
  EXPECT_EQ(RowText(screen, 2), "xy");
  // 2 + 36 cells are taken and two are left, so the number moves to row 3 whole. Its closing space
  // takes a cell too, which puts the cursor at column 7.
  display.PrintText(std::string(36, 'b'), false);
  display.PrintNumber(-1234, false);  // "-1234 " needs six cells
  EXPECT_EQ(RowText(screen, 2), "xy" + std::string(36, 'b'));
  EXPECT_EQ(RowText(screen, 3), "-1234");
  ExpectCursor(3, 7);
}

TEST_F(TextGrid, TextLongerThanARowContinuesOnTheNext) {
  display.PrintText(std::string(50, 'c'), false);
  EXPECT_EQ(RowText(screen, 1), std::string(40, 'c'));
  EXPECT_EQ(RowText(screen, 2), std::string(10, 'c'));
  ExpectCursor(2, 11);
  // 45 characters do not fit in the 30 cells left, so they start on row 3, fill its 40 cells and
  // leave 5 for row 4.
  display.PrintText(std::string(45, 'd'), false);  // starts on a new row
  EXPECT_EQ(RowText(screen, 2), std::string(10, 'c'));
  EXPECT_EQ(RowText(screen, 3), std::string(40, 'd'));
  EXPECT_EQ(RowText(screen, 4), std::string(5, 'd'));
}

// Filling the row and ending the line together move the cursor down one row, not two.
TEST_F(TextGrid, ARowFilledExactlyLeavesNoEmptyRowBehind) {
  display.PrintText(std::string(40, 'e'), true);
  ExpectCursor(2, 1);
  display.PrintText("f", false);
  EXPECT_EQ(RowText(screen, 2), "f");
}

TEST_F(TextGrid, WrappingOnTheLastRowScrolls) {
  display.SetTextRows(24, 25);
  display.PrintText(std::string(30, 'g'), true);
  // The first 40 fill row 25; the other 5 force a scroll, which replaces the g's on row 24 and
  // leaves row 23 alone.
  display.PrintText(std::string(45, 'h'), false);
  EXPECT_EQ(RowText(screen, 24), std::string(40, 'h'));
  EXPECT_EQ(RowText(screen, 25), std::string(5, 'h'));
  EXPECT_EQ(RowText(screen, 23), "");
}

TEST_F(TextGrid, TextRowsOutOfRangeAreIllegal) {
  struct Case {
    int top, bottom;
  };
  for (Case c : {Case{0, 1}, {2, 1}, {1, 26}, {26, 26}, {0, 0}, {-1, 25}}) {
    try {
      display.SetTextRows(c.top, c.bottom);
      // Reached only when the call did not throw. Rows must lie in 1..25 with the top not below
      // the bottom.
      ADD_FAILURE() << c.top << ".." << c.bottom;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), kIllegalCall);
    }
  }
  for (Case c : {Case{1, 1}, {25, 25}, {24, 25}, {1, 25}}) {
    // Opens a line first, so the checks below show that setting the rows closes it and moves the
    // cursor.
    display.PrintText("z", false);
    display.SetTextRows(c.top, c.bottom);
    ExpectCursor(c.top, 1);
    EXPECT_FALSE(display.line_open());
  }
}

TEST_F(TextGrid, ClearClipAreaWithTheWholeScreenClearsAllAndHomesTheCursor) {
  screen.graphics[100 * kScreenWidth + 100] = 3;
  display.SetTextRows(24, 25);
  display.PrintText("Save:Name? ", false);
  display.ClearClipArea();
  EXPECT_EQ(screen.graphics[100 * kScreenWidth + 100], 0);
  EXPECT_EQ(RowText(screen, 24), "");
  EXPECT_TRUE(CellBlank(24, 1));
  // The cursor goes to the top of the text rows, here 24, and not to row 1 of the screen.
  ExpectCursor(24, 1);
}

class TextScreen : public StatusLines {
 protected:
  void SetUp() override { display.SetTextScreen(); }
};

TEST_F(TextScreen, WelcomeLinesUseEightyColumnsInGrey) {
  const std::string welcome =
      "Welcome to KELMOR : The Morvelline Graphics Generator!";
  display.PrintText(welcome, true);
  // An empty text that ends its line still takes a row, so the next one lands on row 3.
  display.PrintText("", true);
  display.PrintText("Please refer to KELMOR.DOC for commands.", true);
  display.PrintText("Press any key to begin.", true);
  EXPECT_EQ(RowText(screen, 1), welcome);
  EXPECT_EQ(RowText(screen, 2), "");
  EXPECT_EQ(RowText(screen, 3), "Please refer to KELMOR.DOC for commands.");
  EXPECT_EQ(RowText(screen, 4), "Press any key to begin.");
  ExpectCursor(5, 1);
  ExpectGlyph(1, 1, 'W', 7);
  ExpectGlyph(3, 40, '.', 7);
}

TEST_F(TextScreen, ClearClipAreaClearsTheTextScreen) {
  // 100 characters fill the 80 cells of row 1 and 20 of row 2, so cell (2, 20) is the last one
  // written.
  display.PrintText(std::string(100, 'q'), true);
  display.ClearClipArea();
  EXPECT_EQ(RowText(screen, 1), "");
  EXPECT_EQ(RowText(screen, 2), "");
  EXPECT_TRUE(CellBlank(1, 1));
  EXPECT_TRUE(CellBlank(2, 20));
  ExpectCursor(1, 1);
}

}  // namespace
}  // namespace kelmor::platform
