// The display's memory as a host shows it: the 320 x 200 graphics screen, the
// 80-column text screen, and the characters last written to each text cell.
#pragma once

#include <array>
#include <cstdint>

namespace kelmor::platform {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kGlyphSize = 8;
inline constexpr int kTextRowCount = 25;
inline constexpr int kGraphicsColumns = 40;  // text grid on the graphics screen
inline constexpr int kTextColumns = 80;      // the text screen
inline constexpr int kTextScreenWidth = kTextColumns * kGlyphSize;  // 640

enum class ScreenMode { kText, kGraphics };

struct Screen {
  ScreenMode mode = ScreenMode::kText;
  // Colour indices, row-major.
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> graphics{};
  std::array<std::uint8_t, kTextScreenWidth * kScreenHeight> text{};
  // Code page 437 codes last written to each cell of the current mode's grid,
  // row-major with columns() cells per row; 0 for a cell never written.
  std::array<std::uint8_t, kTextColumns * kTextRowCount> cells{};

  int columns() const {
    return mode == ScreenMode::kText ? kTextColumns : kGraphicsColumns;
  }
  int pixel_width() const {
    return mode == ScreenMode::kText ? kTextScreenWidth : kScreenWidth;
  }
  const std::uint8_t* pixels() const {
    return mode == ScreenMode::kText ? text.data() : graphics.data();
  }
};

}  // namespace kelmor::platform
