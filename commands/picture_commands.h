// The erase screen, save and load commands.
#pragma once

#include <string>
#include <string_view>

#include "core/operation.h"

namespace kelmor::commands {

core::Ending EraseCommand(core::Program& program);
core::Ending SaveCommand(core::Program& program);
core::Ending LoadCommand(core::Program& program);

// What the load command does once `name` is typed at its prompt, the picture
// read from `path` (a picture named on the command line): the prompt and the
// name on the status line, `name` as FileName, the picture at the canvas.
void LoadNamedPicture(core::Program& program, const std::string& path,
                      std::string_view name);

}  // namespace kelmor::commands
