// The circle and oval tools (not built yet: the cell does nothing)
#include "tools/ellipse_tools.h"

namespace kelmor::tools {

app::Ending CircleTool(app::Program&) { return app::Ending::kReturnToPass; }

app::Ending OvalTool(app::Program&) { return app::Ending::kReturnToPass; }

}  // namespace kelmor::tools
