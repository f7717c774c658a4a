// The airbrush and eraser tools.
#pragma once

#include "app/operation.h"

namespace kelmor::tools {

app::Ending AirbrushTool(app::Program& program);
app::Ending EraserTool(app::Program& program);

}  // namespace kelmor::tools
