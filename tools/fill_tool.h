// The flood fill tool.
#pragma once

#include "core/operation.h"

namespace kelmor::tools {

core::Ending FillTool(core::Program& program);

}  // namespace kelmor::tools
