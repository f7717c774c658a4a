// The line and box tools (not built yet: the cell does nothing)
#include "tools/line_tools.h"

namespace kelmor::tools {

app::Ending LineTool(app::Program&) { return app::Ending::kReturnToPass; }

app::Ending BoxTool(app::Program&) { return app::Ending::kReturnToPass; }

}  // namespace kelmor::tools
