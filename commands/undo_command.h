// The undo command.
#pragma once

#include "core/operation.h"

namespace kelmor::commands {

core::Ending UndoCommand(core::Program& program);

}  // namespace kelmor::commands
