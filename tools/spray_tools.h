// The airbrush and eraser tools.
#pragma once

#include "core/operation.h"

namespace kelmor::tools {

core::Ending AirbrushTool(core::Program& program);
core::Ending EraserTool(core::Program& program);

}  // namespace kelmor::tools
