// Screens and series of small changes to them, for the window tests that
// compare frames put in parts with a whole frame.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "hosts/shared/frame.h"
#include "platform/screen.h"
#include "platform/view/view_mapping.h"

namespace kelmor::desktop {

inline std::unique_ptr<platform::Screen> RandomScreen(
    std::mt19937& random, platform::ScreenMode mode) {
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = mode;
  std::uint8_t* pixels = mode == platform::ScreenMode::kGraphics
                             ? screen->graphics.data()
                             : screen->text.data();
  for (int i = 0; i < screen->pixel_width() * platform::kScreenHeight; ++i) {
    pixels[i] = static_cast<std::uint8_t>(random());
  }
  return screen;
}

// Each frame's changes, rectangles of 320 x 200 screen pixels: the position
// readout, single pixels at the picture's edges and beside a word's edge,
// places far apart, more places than a frame is put in.
inline const std::vector<std::vector<platform::view::ViewRect>>&
ColumnChanges() {
  static const std::vector<std::vector<platform::view::ViewRect>> changes = {
      {{0, 184, 71, 8}},
      {{0, 184, 9, 8}},
      {{319, 0, 1, 1}},
      {{0, 199, 1, 1}, {319, 199, 1, 1}},
      {{7, 50, 2, 3}},
      {{8, 60, 1, 1}},
      {{150, 50, 1, 1}, {0, 184, 20, 8}},
      {{40, 100, 1, 90}},
      {{313, 120, 7, 2}},
      {{159, 99, 2, 2},
       {100, 30, 3, 3},
       {10, 140, 5, 1},
       {200, 170, 1, 1},
       {300, 10, 2, 2}},
      {{250, 190, 40, 10}}};
  return changes;
}

// New pixels in `changes` of `screen` (each screen pixel two text-screen
// pixels wide), and where frame `frame` of a series puts the arrow: near
// the first change, or nowhere on every third frame.
inline std::optional<shared::CursorSpot> Change(
    platform::Screen& screen,
    const std::vector<platform::view::ViewRect>& changes, std::size_t frame,
    std::mt19937& random) {
  const int width = screen.pixel_width();
  const int repeat = width / platform::kScreenWidth;
  std::uint8_t* pixels = screen.mode == platform::ScreenMode::kGraphics
                             ? screen.graphics.data()
                             : screen.text.data();
  for (const platform::view::ViewRect& change : changes) {
    for (int y = change.y; y < change.y + change.height; ++y) {
      for (int x = change.x * repeat; x < (change.x + change.width) * repeat;
           ++x) {
        pixels[y * width + x] ^= 1 + random() % 255;
      }
    }
  }
  if (frame % 3 == 2) return std::nullopt;
  return shared::CursorSpot{changes.front().x, changes.front().y + 2};
}

}  // namespace kelmor::desktop
