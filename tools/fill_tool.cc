// The flood fill tool (not built yet: the cell does nothing)
#include "tools/fill_tool.h"

namespace kelmor::tools {

app::Ending FillTool(app::Program&) { return app::Ending::kReturnToPass; }

}  // namespace kelmor::tools
