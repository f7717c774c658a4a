// Region tests with a reading per condition.
#include "core/regions.h"

#include "core/program.h"

namespace kelmor::core {

// Tests the pointer against parts of the screen with a new reading for each bound. The results are
// stored before they are combined, as && or || on the calls themselves would skip readings once
// the outcome was known. The pointer may move between readings, so one test can mix several
// positions.
bool PointerIn(Program& program, const Region& region) {
  // Every condition is read, also after one has failed.
  bool right_of_left = region.left < program.ReadColumn();
  bool left_of_right = program.ReadColumn() < region.right;
  bool below_top = region.top < program.ReadRow();
  bool above_bottom = program.ReadRow() < region.bottom;
  return right_of_left && left_of_right && below_top && above_bottom;
}

bool RowHolds(Program& program, const RowBounds& row) {
  bool below_top = row.top < program.ReadRow();
  bool above_bottom = program.ReadRow() < row.bottom;
  return below_top && above_bottom;
}

void ClipToCanvas(Program& program) {
  const platform::ClipRect& canvas = platform::kCanvas;
  program.display.SetClip(canvas.left, canvas.top, canvas.right, canvas.bottom);
}

// The top and right bounds are not tested: a pointer beyond the frame's right line also counts as
// entered.
bool CanvasEntered(Program& program) {
  bool right_of_frame = kCanvasRegion.left < program.ReadColumn();
  bool above_frame = program.ReadRow() < kCanvasRegion.bottom;
  return right_of_frame && above_frame;
}

bool CanvasLeft(Program& program) {
  bool left_of_frame = program.ReadColumn() < kCanvasRegion.left;
  bool below_frame = kCanvasRegion.bottom < program.ReadRow();
  return left_of_frame || below_frame;
}

}  // namespace kelmor::core
