// The toolbox cells and their walk.
#include "app/toolbox.h"

#include "app/error_trap.h"
#include "commands/picture_commands.h"
#include "commands/undo_command.h"
#include "core/program.h"
#include "core/regions.h"
#include "tools/ellipse_tools.h"
#include "tools/fill_tool.h"
#include "tools/line_tools.h"
#include "tools/spray_tools.h"

namespace kelmor::app {
namespace {

// Maps the toolbox cells to operations and runs those under the pointer while the left button is
// down. WalkToolbox picks a column, WalkColumn tests its rows, and a restart from an operation
// passes up through both to the main loop.
core::Ending Quit(Program& program) { QuitProgram(program); }

core::Ending WalkColumn(Program& program,
                        const std::array<core::ToolOperation, 6>& column) {
  for (std::size_t row = 0; row < core::kToolboxRows.size(); ++row) {
    // The walk goes on after an operation that does not restart, so a pointer moved meanwhile can
    // start a lower cell in the same pass.
    if (RowHolds(program, core::kToolboxRows[row]) && program.LeftButton()) {
      if (column[row](program) == core::Ending::kRestartLoop) {
        return core::Ending::kRestartLoop;
      }
    }
  }
  return core::Ending::kReturnToPass;
}

}  // namespace

const ToolboxCells& Toolbox() {
  // Positions must match kToolboxRows: index 4 is LoadCommand on the left and UndoCommand on the
  // right.
  static const ToolboxCells cells = {
      {Quit, tools::OvalTool, tools::BoxTool, commands::EraseCommand,
       commands::LoadCommand, tools::AirbrushTool},
      {tools::CircleTool, tools::LineTool, tools::FillTool,
       commands::SaveCommand, commands::UndoCommand, tools::EraserTool},
  };
  return cells;
}

core::Ending WalkToolbox(Program& program, const ToolboxCells& cells) {
  if (program.ReadColumn() < core::kToolboxDivide &&
      WalkColumn(program, cells.left) == core::Ending::kRestartLoop) {
    return core::Ending::kRestartLoop;
  }
  // The column is read anew, so both columns can be walked in one pass. A pointer exactly on the
  // divide matches neither.
  if (program.ReadColumn() > core::kToolboxDivide &&
      WalkColumn(program, cells.right) == core::Ending::kRestartLoop) {
    return core::Ending::kRestartLoop;
  }
  return core::Ending::kReturnToPass;
}

}  // namespace kelmor::app
