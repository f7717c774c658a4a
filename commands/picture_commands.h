// The erase screen, save and load commands.
#pragma once

#include "app/operation.h"

namespace kelmor::commands {

app::Ending EraseCommand(app::Program& program);
app::Ending SaveCommand(app::Program& program);
app::Ending LoadCommand(app::Program& program);

}  // namespace kelmor::commands
