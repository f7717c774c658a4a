// The flood fill tool.
#pragma once

#include "app/operation.h"

namespace kelmor::tools {

app::Ending FillTool(app::Program& program);

}  // namespace kelmor::tools
