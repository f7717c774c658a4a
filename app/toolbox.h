// The toolbox: which operation each cell runs, and how an operation ends.
#pragma once

#include <array>

namespace kelmor::app {

class Program;

// How a toolbox operation hands control back to the main loop.
enum class Ending {
  kReturnToPass,  // the pass goes on with its next test
  kRestartLoop,   // the rest of the pass is skipped; a new pass begins
};

using ToolOperation = Ending (*)(Program&);

// Cells by column (left, right) and row 1..6 (index 0..5).
struct ToolboxCells {
  std::array<ToolOperation, 6> left;
  std::array<ToolOperation, 6> right;
};

const ToolboxCells& Toolbox();

// The toolbox test's walk over `cells`: the left column's rows, then the
// right column's, each row with fresh readings. Stops at the first operation
// that restarts the loop.
Ending WalkToolbox(Program& program, const ToolboxCells& cells = Toolbox());

}  // namespace kelmor::app
