// The erase screen, save and load commands.
#pragma once

#include "core/operation.h"

namespace kelmor::commands {

core::Ending EraseCommand(core::Program& program);
core::Ending SaveCommand(core::Program& program);
core::Ending LoadCommand(core::Program& program);

}  // namespace kelmor::commands
