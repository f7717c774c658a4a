// The erase screen, save and load commands (not built yet: the cell does
// nothing)
#include "commands/picture_commands.h"

namespace kelmor::commands {

app::Ending EraseCommand(app::Program&) { return app::Ending::kReturnToPass; }

app::Ending SaveCommand(app::Program&) { return app::Ending::kReturnToPass; }

app::Ending LoadCommand(app::Program&) { return app::Ending::kReturnToPass; }

}  // namespace kelmor::commands
