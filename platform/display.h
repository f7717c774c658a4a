// Display services: the two screens, the text grid and its cursor, the clip
// rectangle and the drawing primitives. Coordinates, radii and colours arrive
// as reals and are rounded half to even; failures are raised as Failure.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "platform/screen.h"

namespace kelmor::platform {

// Inclusive bounds in absolute screen coordinates.
struct ClipRect {
  int left = 0;
  int top = 0;
  int right = kScreenWidth - 1;
  int bottom = kScreenHeight - 1;
  bool Contains(int x, int y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

class Display {
 public:
  explicit Display(Screen& screen);

  // For writing pixels from outside: every text row is then taken as written
  // to its end (ask again for each later write).
  Screen& screen() {
    used_columns_.fill(kTextColumns);
    return screen_;
  }
  const Screen& screen() const { return screen_; }
  bool graphics_mode() const { return screen_.mode == ScreenMode::kGraphics; }
  const ClipRect& clip() const { return clip_; }
  // True while the current text row holds output whose line was not ended.
  bool line_open() const { return line_open_; }
  int cursor_row() const { return cursor_row_; }
  // One past the last column while the row is full and the next character
  // has not yet moved on to the next row.
  int cursor_column() const { return cursor_column_; }
  int text_top() const { return text_top_; }
  int text_bottom() const { return text_bottom_; }

  // Screens and text.
  void SetGraphicsScreen();
  void SetTextScreen();
  void SetTextRows(int top, int bottom);
  void PrintText(std::string_view text, bool end_line);
  void PrintNumber(double value, bool end_line);
  void EndLine();
  // Takes back the cell before the cursor (from column 1, the last cell of
  // the row above, if that is a text row) and clears it: the echo of a
  // character removed at a line prompt.
  void EraseBack();
  void ClearTextRows();
  void ClearClipArea();

  // Clip rectangle.
  void SetClip(double x1, double y1, double x2, double y2);
  void ResetClip();

  // Drawing; nothing outside the clip rectangle changes.
  void PlotPixel(double x, double y, double color);
  // The colour at (x, y), or -1 outside the clip rectangle.
  int ReadPixel(double x, double y);
  void DrawLine(double x1, double y1, double x2, double y2, double color);
  void DrawBox(double x1, double y1, double x2, double y2, double color);
  void FillBox(double x1, double y1, double x2, double y2, double color);
  void DrawEllipse(double cx, double cy, double radius, double color,
                   std::optional<double> aspect = std::nullopt);
  void FloodFill(double x, double y, double fill, double border);

 private:
  // Switches to `mode`, cleared, with its whole grid as text rows.
  void EnterScreen(ScreenMode mode);
  void RequireGraphics() const {
    if (!graphics_mode()) RefuseCall();
  }
  [[noreturn]] static void RefuseCall();
  void PrintItem(std::string_view item);
  // Draws and records `codes` in the row's cells from `column` on; they fit.
  void PutCells(int row, int column, std::string_view codes);
  void ScrollTextRows();
  // Row `to` takes row `from`'s pixels and cells; `clear_from` leaves row
  // `from` blank.
  void CopyRow(int from, int to, bool clear_from);
  void ClearRow(int row);
  // Pixel rows top..bottom of the graphics screen may have been drawn on.
  void NoteDrawing(int top, int bottom);

  Screen& screen_;
  ClipRect clip_;
  int text_top_ = 1;
  int text_bottom_ = kTextRowCount;
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  bool line_open_ = false;
  // For each text row (1..kTextRowCount), how many of its first cells may
  // hold anything: the cells after them have no pixel set and no code, so
  // scrolling and clearing leave them as they are. Drawing, and the screen
  // handed out for writing, take rows as used to their ends.
  std::array<int, kTextRowCount + 1> used_columns_{};
};

inline void Display::NoteDrawing(int top, int bottom) {
  for (int row = top / kGlyphSize + 1; row <= bottom / kGlyphSize + 1; ++row) {
    used_columns_[row] = kTextColumns;
  }
}

}  // namespace kelmor::platform
