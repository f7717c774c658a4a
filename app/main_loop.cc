// The main loop.
#include "app/main_loop.h"

#include <utility>

#include "app/error_trap.h"
#include "app/toolbox.h"
#include "core/color_pages.h"
#include "core/pencil.h"
#include "core/program.h"
#include "core/regions.h"
#include "core/status_lines.h"
#include "platform/failure.h"

namespace kelmor::app {

// Polls the pointer region by region in endless passes, with each failure caught outside the inner
// loop so that polling resumes afterwards. A toolbox operation that asks for a restart skips the
// swatches and page arrows of that pass.
void MainPass(Program& program) {
  if (PointerIn(program, core::kCanvasRegion)) {
    ShowCanvasPosition(program);
    if (program.LeftButton()) PencilStroke(program);
  } else {
    ClearStatusLines(program);
  }
  if (PointerIn(program, core::kToolboxRegion) &&
      WalkToolbox(program) == core::Ending::kRestartLoop) {
    return;
  }
  if (PointerIn(program, core::kSwatchRegion) && program.LeftButton()) {
    PickColor(program);
  }
  PageArrows(program);
}

void MainLoop(Program& program, std::function<void(Program&)> first) {
  for (;;) {
    try {
      // The exchange empties `first` before the call, so a failure inside it does not run it
      // again.
      if (first) std::exchange(first, nullptr)(program);
      for (;;) MainPass(program);
    } catch (const platform::Failure& failure) {
      ErrorTrap(program, failure.number());
    }
  }
}

}  // namespace kelmor::app
