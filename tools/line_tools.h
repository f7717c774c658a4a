// The line and box tools.
#pragma once

#include "core/operation.h"

namespace kelmor::tools {

core::Ending LineTool(core::Program& program);
core::Ending BoxTool(core::Program& program);

}  // namespace kelmor::tools
