// The undo command: the canvas of the last pencil stroke back from OOPS.BSV.
#include "commands/undo_command.h"

#include "commands/confirm.h"
#include "commands/picture_steps.h"
#include "core/program.h"

namespace kelmor::commands {

core::Ending UndoCommand(core::Program& program) {
  if (AskConfirm(program, "Undo?", kConfirmLimit)) {
    program.pictures.LoadPicture("OOPS.BSV");
    DrawAtCanvas(program);
  }
  return core::Ending::kRestartLoop;
}

}  // namespace kelmor::commands
