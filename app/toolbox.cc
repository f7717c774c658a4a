// The toolbox cells and their walk.
#include "app/toolbox.h"

#include "app/error_trap.h"
#include "app/program.h"
#include "app/regions.h"
#include "commands/picture_commands.h"
#include "commands/undo_command.h"
#include "tools/ellipse_tools.h"
#include "tools/fill_tool.h"
#include "tools/line_tools.h"
#include "tools/spray_tools.h"

namespace kelmor::app {
namespace {

Ending Quit(Program& program) { QuitProgram(program); }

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
      {Quit, tools::OvalTool, tools::BoxTool, commands::EraseCommand,
       commands::LoadCommand, tools::AirbrushTool},
      {tools::CircleTool, tools::LineTool, tools::FillTool,
       commands::SaveCommand, commands::UndoCommand, tools::EraserTool},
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
