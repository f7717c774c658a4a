// The airbrush and eraser tools (not built yet: the cell does nothing)
#include "tools/spray_tools.h"

namespace kelmor::tools {

app::Ending AirbrushTool(app::Program&) { return app::Ending::kReturnToPass; }

app::Ending EraserTool(app::Program&) { return app::Ending::kReturnToPass; }

}  // namespace kelmor::tools
