// The screen's regions as mouse tests: every bound is strict, and each
// condition makes its own reading of the pointer.
#pragma once

#include <array>

#include "platform/layout.h"

namespace kelmor::core {

class Program;

// left < c < right and top < y < bottom, with c the pointer's column.
struct Region {
  float left, right, top, bottom;
};

// The canvas test accepts the points strictly inside the frame's lines.
inline constexpr Region kCanvasRegion{
    platform::kCanvasFrame.left, platform::kCanvasFrame.right,
    platform::kCanvasFrame.top, platform::kCanvasFrame.bottom};
inline constexpr Region kToolboxRegion{0, 38, 0, 113};
inline constexpr Region kSwatchRegion{60, 212, 144, 182};
inline constexpr Region kPageArrowRegion{50, 60, 144, 182};
// Inside the arrows: the upper arrow above this row, the lower below it.
inline constexpr float kArrowDivide = 163;
// Inside the toolbox: the left column left of this column, the right right.
inline constexpr float kToolboxDivide = 19;

// The toolbox rows: top < y < bottom.
struct RowBounds {
  float top, bottom;
};
inline constexpr std::array<RowBounds, 6> kToolboxRows = {
    {{0, 19}, {19, 38}, {38, 57}, {57, 76}, {76, 95}, {95, 113}}};

// Below the toolbox cells, the confirmation box: the pointer has come into
// it below this row.
inline constexpr float kConfirmTop = 118;
// The box's yes half.
inline constexpr Region kYesBox{0, 19, 118, 126};

// Reads x, x, y, y in that order, one reading per condition.
bool PointerIn(Program& program, const Region& region);
// Reads y twice, for the upper and for the lower bound.
bool RowHolds(Program& program, const RowBounds& row);

// Limits drawing to the canvas until the display's clip is reset.
void ClipToCanvas(Program& program);

// The pointer has come onto the canvas: c > 50 and y < 135 (reads x, then y).
bool CanvasEntered(Program& program);
// The pointer has gone off the canvas to the left or downwards: c < 50 or
// y > 135 (reads x, then y). A point on column 50 or row 135 is neither
// entered nor left.
bool CanvasLeft(Program& program);

}  // namespace kelmor::core
