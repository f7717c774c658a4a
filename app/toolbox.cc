// The toolbox cells and their walk.
#include "app/toolbox.h"

#include "app/error_trap.h"
#include "app/program.h"
#include "app/regions.h"

namespace kelmor::app {
namespace {

Ending Quit(Program& program) { QuitProgram(program); }

// A cell whose tool is not built yet: nothing happens.
Ending NotYetBuilt(Program&) { return Ending::kReturnToPass; }

Ending WalkColumn(Program& program,
                  const std::array<ToolOperation, 6>& column) {
  for (std::size_t row = 0; row < kToolboxRows.size(); ++row) {
    if (RowHolds(program, kToolboxRows[row]) && program.LeftButton()) {
      if (column[row](program) == Ending::kRestartLoop) {
        return Ending::kRestartLoop;
      }
    }
  }
  return Ending::kReturnToPass;
}

}  // namespace

const ToolboxCells& Toolbox() {
  static const ToolboxCells cells = {
      // quit, oval, box, erase screen, load, airbrush
      {Quit, NotYetBuilt, NotYetBuilt, NotYetBuilt, NotYetBuilt, NotYetBuilt},
      // circle, line, fill, save, undo, eraser
      {NotYetBuilt, NotYetBuilt, NotYetBuilt, NotYetBuilt, NotYetBuilt,
       NotYetBuilt},
  };
  return cells;
}

Ending WalkToolbox(Program& program, const ToolboxCells& cells) {
  if (program.ReadColumn() < kToolboxDivide &&
      WalkColumn(program, cells.left) == Ending::kRestartLoop) {
    return Ending::kRestartLoop;
  }
  if (program.ReadColumn() > kToolboxDivide &&
      WalkColumn(program, cells.right) == Ending::kRestartLoop) {
    return Ending::kRestartLoop;
  }
  return Ending::kReturnToPass;
}

}  // namespace kelmor::app
