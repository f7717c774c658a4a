// The circle and oval tools.
#pragma once

#include "core/operation.h"
#include "tools/rubber_band.h"

namespace kelmor::tools {

core::Ending CircleTool(core::Program& program);
core::Ending OvalTool(core::Program& program);

// One dragging pass's circle about `centre` through the pointer, drawn over
// the wiped canvas; its radius is the larger of the two distances from the
// centre (the row's when they are equal), the winner read again.
bool DrawCircle(core::Program& program, const Point& centre);

}  // namespace kelmor::tools
