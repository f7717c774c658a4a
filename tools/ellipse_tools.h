// The circle and oval tools.
#pragma once

#include "app/operation.h"

namespace kelmor::tools {

app::Ending CircleTool(app::Program& program);
app::Ending OvalTool(app::Program& program);

}  // namespace kelmor::tools
