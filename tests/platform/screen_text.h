// Test helper: the characters of a text row as a string.
#pragma once

#include <string>

#include "platform/screen.h"

namespace kelmor::platform {

// Row `row` (1-based) of the current grid, a space for an empty cell, with
// trailing blanks removed.
inline std::string RowText(const Screen& screen, int row) {
  std::string text;
  for (int column = 0; column < screen.columns(); ++column) {
    unsigned char code = screen.cells[(row - 1) * screen.columns() + column];
    text += code == 0 ? ' ' : static_cast<char>(code);
  }
  return text.erase(text.find_last_not_of(' ') + 1);
}

}  // namespace kelmor::platform
