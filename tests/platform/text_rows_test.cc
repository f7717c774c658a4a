// Scrolling and clearing the text rows after drawing: the display leaves
// alone the cells it knows to be blank, so whatever drawing put into a text
// row must move and go exactly as whole rows of pixels and cells would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "platform/display.h"

namespace kelmor::platform {
namespace {

// Whole text rows, moved and cleared byte for byte: what the display must
// match.
struct RowModel {
  static void Scroll(Screen& screen, int top, int bottom) {
    const int row_bytes = kGlyphSize * screen.pixel_width();
    std::uint8_t* pixels = screen.mode == ScreenMode::kText
                               ? screen.text.data()
                               : screen.graphics.data();
    std::memmove(pixels + (top - 1) * row_bytes, pixels + top * row_bytes,
                 (bottom - top) * row_bytes);
    std::uint8_t* cells = screen.cells.data();
    std::memmove(cells + (top - 1) * screen.columns(),
                 cells + top * screen.columns(),
                 (bottom - top) * screen.columns());
    Clear(screen, bottom, bottom);
  }
  static void Clear(Screen& screen, int top, int bottom) {
    const int row_bytes = kGlyphSize * screen.pixel_width();
    std::uint8_t* pixels = screen.mode == ScreenMode::kText
                               ? screen.text.data()
                               : screen.graphics.data();
    std::memset(pixels + (top - 1) * row_bytes, 0,
                (bottom - top + 1) * row_bytes);
    std::memset(screen.cells.data() + (top - 1) * screen.columns(), 0,
                (bottom - top + 1) * screen.columns());
  }
};

bool SameScreen(const Screen& a, const Screen& b) {
  return a.graphics == b.graphics && a.text == b.text && a.cells == b.cells;
}

struct Drawing {
  const char* name;
  std::function<void(Display&)> draw;
};

// Each drawing reaches into the status rows (pixel rows 184..199), or into
// the rows above them that scroll in a taller text area.
const Drawing kDrawings[] = {
    {"pixel", [](Display& d) { d.PlotPixel(300, 190, 9); }},
    {"pixel above", [](Display& d) { d.PlotPixel(310, 180, 9); }},
    {"line", [](Display& d) { d.DrawLine(0, 199, 319, 170, 9); }},
    {"box", [](Display& d) { d.DrawBox(100, 186, 317, 197, 9); }},
    {"filled box", [](Display& d) { d.FillBox(250, 175, 319, 199, 9); }},
    {"ellipse", [](Display& d) { d.DrawEllipse(280, 190, 12, 9); }},
    {"flood fill",
     [](Display& d) {
       d.DrawBox(200, 183, 260, 199, 9);
       d.FloodFill(230, 190, 12, 9);
     }},
    {"written from outside",
     [](Display& d) {
       Screen& screen = d.screen();
       std::fill_n(screen.graphics.begin() + 192 * kScreenWidth + 200, 60, 3);
     }},
};

// Ends the open line on the bottom row, beside the model.
// (The screen is looked at through the display's const side: the writable
// one takes every row as written.)
void ExpectScrollAsModel(Display& display, int top, const char* what) {
  Screen model = std::as_const(display).screen();
  display.EndLine();
  RowModel::Scroll(model, top, 25);
  EXPECT_TRUE(SameScreen(std::as_const(display).screen(), model))
      << what << " " << top;
}

TEST(TextRows, DrawnPixelsScrollAndClearAsWholeRows) {
  for (const Drawing& drawing : kDrawings) {
    for (const int top : {24, 22, 25}) {
      Screen screen;
      Display display(screen);
      display.SetGraphicsScreen();
      display.SetTextRows(top, 25);
      for (int line = 0; line < 4; ++line) display.PrintText("ab", true);
      drawing.draw(display);
      for (const char* text : {"cd", "", "efgh", "i"}) {
        display.PrintText(text, false);
        ExpectScrollAsModel(display, top, drawing.name);
      }
      drawing.draw(display);
      Screen model = screen;
      display.ClearTextRows();
      RowModel::Clear(model, top, 25);
      EXPECT_TRUE(SameScreen(screen, model)) << drawing.name << " " << top;
      // Drawn on rows known to be blank.
      for (int row = top; row < 25; ++row) display.EndLine();
      drawing.draw(display);
      display.PrintText("j", false);
      ExpectScrollAsModel(display, top, drawing.name);
      ExpectScrollAsModel(display, top, drawing.name);
    }
  }
}

}  // namespace
}  // namespace kelmor::platform
