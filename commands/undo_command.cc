// The undo command (not built yet: the cell does nothing)
#include "commands/undo_command.h"

namespace kelmor::commands {

app::Ending UndoCommand(app::Program&) { return app::Ending::kReturnToPass; }

}  // namespace kelmor::commands
