// Display services: the text grid, its rows and cursor, printing and clearing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/display.h"
#include "platform/failure.h"
#include "platform/font.h"
#include "platform/number_format.h"

namespace kelmor::platform {
namespace {

constexpr std::uint8_t kGraphicsInk = 15;
constexpr std::uint8_t kTextInk = 7;

std::uint8_t* Pixels(Screen& screen) {
  return screen.mode == ScreenMode::kText ? screen.text.data()
                                          : screen.graphics.data();
}

// The first pixel of a 1-based text row.
std::uint8_t* RowPixels(Screen& screen, int row) {
  return Pixels(screen) + (row - 1) * kGlyphSize * screen.pixel_width();
}

std::uint8_t* RowCells(Screen& screen, int row) {
  return screen.cells.data() + (row - 1) * screen.columns();
}

// For each glyph row's bits, 0xFF where a pixel is set, else 0, left pixel
// first: a row is drawn without a test per pixel.
using GlyphRowMask = std::array<std::uint8_t, kGlyphSize>;
const std::array<GlyphRowMask, 256>& GlyphRowMasks() {
  static const std::array<GlyphRowMask, 256> masks = [] {
    std::array<GlyphRowMask, 256> table{};
    for (int bits = 0; bits < 256; ++bits) {
      for (int x = 0; x < kGlyphSize; ++x) {
        table[bits][x] = (bits & (0x80 >> x)) ? 0xFF : 0;
      }
    }
    return table;
  }();
  return masks;
}

bool IsWholeScreen(const ClipRect& clip) {
  ClipRect whole;
  return clip.left == whole.left && clip.top == whole.top &&
         clip.right == whole.right && clip.bottom == whole.bottom;
}

}  // namespace

void Display::SetTextRows(int top, int bottom) {
  if (top < 1 || top > bottom || bottom > kTextRowCount) {
    throw Failure(kIllegalCall);
  }
  text_top_ = top;
  text_bottom_ = bottom;
  cursor_row_ = top;
  cursor_column_ = 1;
  line_open_ = false;
}

void Display::PrintText(std::string_view text, bool end_line) {
  PrintItem(text);
  if (end_line) EndLine();
}

void Display::PrintNumber(double value, bool end_line) {
  PrintItem(FormatNumber(value));
  if (end_line) EndLine();
}

void Display::EndLine() {
  if (cursor_row_ < text_bottom_) {
    ++cursor_row_;
  } else {
    ScrollTextRows();
  }
  cursor_column_ = 1;
  line_open_ = false;
}

void Display::EraseBack() {
  if (cursor_column_ > 1) {
    --cursor_column_;
  } else if (cursor_row_ > text_top_) {
    --cursor_row_;
    cursor_column_ = screen_.columns();
  } else {
    return;
  }
  std::uint8_t* pixels = RowPixels(screen_, cursor_row_);
  int width = screen_.pixel_width();
  for (int y = 0; y < kGlyphSize; ++y) {
    std::fill_n(pixels + y * width + (cursor_column_ - 1) * kGlyphSize,
                kGlyphSize, 0);
  }
  RowCells(screen_, cursor_row_)[cursor_column_ - 1] = 0;
}

void Display::ClearTextRows() {
  for (int row = text_top_; row <= text_bottom_; ++row) ClearRow(row);
  cursor_row_ = text_top_;
  cursor_column_ = 1;
  line_open_ = false;
}

void Display::ClearClipArea() {
  if (graphics_mode() && !IsWholeScreen(clip_)) {
    for (int y = clip_.top; y <= clip_.bottom; ++y) {
      std::uint8_t* row = screen_.graphics.data() + y * kScreenWidth;
      std::fill(row + clip_.left, row + clip_.right + 1, 0);
    }
    return;
  }
  for (int row = 1; row <= kTextRowCount; ++row) ClearRow(row);
  cursor_row_ = text_top_;
  cursor_column_ = 1;
  line_open_ = false;
}

// An item that does not fit in the rest of the row starts on the next one;
// one longer than a row wraps. A full row keeps the cursor past its end until
// the next character, so text that exactly fills a row leaves no empty row.
void Display::PrintItem(std::string_view item) {
  int room = screen_.columns() - cursor_column_ + 1;
  if (cursor_column_ > 1 && static_cast<int>(item.size()) > room) EndLine();
  for (char c : item) PutChar(static_cast<unsigned char>(c));
}

void Display::PutChar(unsigned char code) {
  if (cursor_column_ > screen_.columns()) EndLine();
  PutCell(cursor_row_, cursor_column_, code);
  ++cursor_column_;
  line_open_ = true;
}

void Display::PutCell(int row, int column, unsigned char code) {
  const Glyph& glyph = GlyphFor(code);
  std::uint8_t ink = graphics_mode() ? kGraphicsInk : kTextInk;
  int width = screen_.pixel_width();
  std::uint8_t* pixels = RowPixels(screen_, row) + (column - 1) * kGlyphSize;
  const std::uint64_t inks = ink * 0x0101010101010101u;
  const std::array<GlyphRowMask, 256>& masks = GlyphRowMasks();
  for (int y = 0; y < kGlyphSize; ++y) {
    std::uint64_t row_pixels = 0;
    std::memcpy(&row_pixels, masks[glyph[y]].data(), kGlyphSize);
    row_pixels &= inks;
    std::memcpy(pixels + y * width, &row_pixels, kGlyphSize);
  }
  RowCells(screen_, row)[column - 1] = code;
}

void Display::ScrollTextRows() {
  int row_bytes = kGlyphSize * screen_.pixel_width();
  std::uint8_t* top = RowPixels(screen_, text_top_);
  std::uint8_t* bottom = RowPixels(screen_, text_bottom_);
  std::copy(top + row_bytes, bottom + row_bytes, top);
  std::uint8_t* top_cells = RowCells(screen_, text_top_);
  std::uint8_t* bottom_cells = RowCells(screen_, text_bottom_);
  std::copy(top_cells + screen_.columns(), bottom_cells + screen_.columns(),
            top_cells);
  ClearRow(text_bottom_);
}

void Display::ClearRow(int row) {
  int row_bytes = kGlyphSize * screen_.pixel_width();
  std::memset(RowPixels(screen_, row), 0, row_bytes);
  std::memset(RowCells(screen_, row), 0, screen_.columns());
}

}  // namespace kelmor::platform
