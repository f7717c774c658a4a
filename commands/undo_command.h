// The undo command.
#pragma once

#include "app/operation.h"

namespace kelmor::commands {

app::Ending UndoCommand(app::Program& program);

}  // namespace kelmor::commands
