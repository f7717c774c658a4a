// The undo command: the canvas of the last pencil stroke back from OOPS.BSV.
#include "commands/undo_command.h"

#include "app/program.h"
#include "commands/confirm.h"
#include "commands/picture_steps.h"

namespace kelmor::commands {

app::Ending UndoCommand(app::Program& program) {
  if (AskConfirm(program, "Undo?", kConfirmLimit)) {
    program.pictures.LoadPicture("OOPS.BSV");
    DrawAtCanvas(program);
  }
  return app::Ending::kRestartLoop;
}

}  // namespace kelmor::commands
