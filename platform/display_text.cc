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

// Each glyph's eight rows as pixels, 0xFF where one is set, else 0, left
// pixel first (in memory order): a glyph is drawn a row of eight at a time.
using GlyphPixels = std::array<std::uint64_t, kGlyphSize>;
const std::array<GlyphPixels, 256>& GlyphPixelMasks() {
  static const std::array<GlyphPixels, 256> masks = [] {
    std::array<GlyphPixels, 256> table{};
    for (int code = 0; code < 256; ++code) {
      const Glyph& glyph = GlyphFor(static_cast<std::uint8_t>(code));
      for (int y = 0; y < kGlyphSize; ++y) {
        std::array<std::uint8_t, kGlyphSize> row{};
        for (int x = 0; x < kGlyphSize; ++x) {
          row[x] = (glyph[y] & (0x80 >> x)) ? 0xFF : 0;
        }
        std::memcpy(&table[code][y], row.data(), kGlyphSize);
      }
    }
    return table;
  }();
  return masks;
}

// Rows are copied and cleared four cells at a time (32 pixels of each pixel
// row), in blocks of a size the compiler knows: both grids are a whole number
// of blocks wide, and a few blank cells more cost less than a copy of a size
// known only at run time.
constexpr int kBlockCells = 4;
constexpr int kBlockBytes = kBlockCells * kGlyphSize;
static_assert(kGraphicsColumns % kBlockCells == 0 &&
              kTextColumns % kBlockCells == 0);

// The blocks that hold the first `used` cells of a row of `columns`.
int CellBlocks(int used, int columns) {
  return (std::min(used, columns) + kBlockCells - 1) / kBlockCells;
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
  NumberText text;
  if (const std::size_t size = FormatShortNumber(value, text)) {
    PrintItem(std::string_view(text.data(), size));
  } else {
    PrintItem(FormatNumber(value));
  }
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
  // The whole screen, whatever wrote to it.
  std::memset(Pixels(screen_), 0, kScreenHeight * screen_.pixel_width());
  screen_.cells.fill(0);
  used_columns_.fill(0);
  cursor_row_ = text_top_;
  cursor_column_ = 1;
  line_open_ = false;
}

// An item that does not fit in the rest of the row starts on the next one;
// one longer than a row wraps. A full row keeps the cursor past its end until
// the next character, so text that exactly fills a row leaves no empty row.
void Display::PrintItem(std::string_view item) {
  const int columns = screen_.columns();
  int room = columns - cursor_column_ + 1;
  if (cursor_column_ > 1 && static_cast<int>(item.size()) > room) EndLine();
  while (!item.empty()) {
    if (cursor_column_ > columns) EndLine();
    room = columns - cursor_column_ + 1;
    const std::string_view run =
        item.substr(0, std::min<std::size_t>(item.size(), room));
    PutCells(cursor_row_, cursor_column_, run);
    cursor_column_ += static_cast<int>(run.size());
    line_open_ = true;
    item.remove_prefix(run.size());
  }
}

void Display::PutCells(int row, int column, std::string_view codes) {
  const std::uint64_t inks =
      (graphics_mode() ? kGraphicsInk : kTextInk) * 0x0101010101010101u;
  const int width = screen_.pixel_width();
  std::uint8_t* pixels = RowPixels(screen_, row) + (column - 1) * kGlyphSize;
  const std::array<GlyphPixels, 256>& masks = GlyphPixelMasks();
  std::uint8_t* cell = RowCells(screen_, row) + column - 1;
  for (const char code : codes) {
    *cell++ = static_cast<std::uint8_t>(code);
    const GlyphPixels& glyph = masks[static_cast<unsigned char>(code)];
#if !defined(__EMSCRIPTEN__)  // the page's build counts its bytes
#pragma GCC unroll 8
#endif
    for (int y = 0; y < kGlyphSize; ++y) {
      const std::uint64_t row_pixels = glyph[y] & inks;
      std::memcpy(pixels + y * width, &row_pixels, kGlyphSize);
    }
    pixels += kGlyphSize;
  }
  used_columns_[row] =
      std::max(used_columns_[row], column - 1 + static_cast<int>(codes.size()));
}

void Display::ScrollTextRows() {
  // Each row takes the next one's; the last one's moves up, leaving it blank.
  for (int row = text_top_; row < text_bottom_; ++row) {
    CopyRow(row + 1, row, row + 1 == text_bottom_);
  }
  if (text_top_ == text_bottom_) ClearRow(text_bottom_);
}

void Display::CopyRow(int from, int to, bool clear_from) {
  const int used = std::max(used_columns_[from], used_columns_[to]);
  const int blocks = CellBlocks(used, screen_.columns());
  const int width = screen_.pixel_width();
  std::uint8_t* source = RowPixels(screen_, from);
  std::uint8_t* target = RowPixels(screen_, to);
  for (int block = 0; block < blocks; ++block) {
    const int column_at = block * kBlockBytes;
#if !defined(__EMSCRIPTEN__)  // the page's build counts its bytes
#pragma GCC unroll 8
#endif
    for (int y = 0; y < kGlyphSize; ++y) {
      const int at = y * width + column_at;
      std::memcpy(target + at, source + at, kBlockBytes);
      if (clear_from) std::memset(source + at, 0, kBlockBytes);
    }
  }
  std::uint8_t* source_cells = RowCells(screen_, from);
  std::uint8_t* target_cells = RowCells(screen_, to);
  for (int block = 0; block < blocks; ++block) {
    const int at = block * kBlockCells;
    std::memcpy(target_cells + at, source_cells + at, kBlockCells);
    if (clear_from) std::memset(source_cells + at, 0, kBlockCells);
  }
  used_columns_[to] = used_columns_[from];
  if (clear_from) used_columns_[from] = 0;
}

void Display::ClearRow(int row) {
  if (used_columns_[row] == 0) return;  // blank already
  const int blocks = CellBlocks(used_columns_[row], screen_.columns());
  const int width = screen_.pixel_width();
  std::uint8_t* pixels = RowPixels(screen_, row);
  for (int block = 0; block < blocks; ++block) {
    std::uint8_t* column = pixels + block * kBlockBytes;
#if !defined(__EMSCRIPTEN__)  // the page's build counts its bytes
#pragma GCC unroll 8
#endif
    for (int y = 0; y < kGlyphSize; ++y) {
      std::memset(column + y * width, 0, kBlockBytes);
    }
  }
  std::uint8_t* cells = RowCells(screen_, row);
  for (int block = 0; block < blocks; ++block) {
    std::memset(cells + block * kBlockCells, 0, kBlockCells);
  }
  used_columns_[row] = 0;
}

}  // namespace kelmor::platform
