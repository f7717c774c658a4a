// The line and box tools.
#pragma once

#include "app/operation.h"

namespace kelmor::tools {

app::Ending LineTool(app::Program& program);
app::Ending BoxTool(app::Program& program);

}  // namespace kelmor::tools
