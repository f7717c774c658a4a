// The toolbox: which operation each cell runs, and the walk over its cells.
#pragma once

#include <array>

#include "core/operation.h"

namespace kelmor::app {

// Cells by column (left, right) and row 1..6 (index 0..5).
struct ToolboxCells {
  std::array<core::ToolOperation, 6> left;
  std::array<core::ToolOperation, 6> right;
};

const ToolboxCells& Toolbox();

// The toolbox test's walk over `cells`: the left column's rows, then the
// right column's, each row with fresh readings. Stops at the first operation
// that restarts the loop.
core::Ending WalkToolbox(core::Program& program,
                         const ToolboxCells& cells = Toolbox());

}  // namespace kelmor::app
