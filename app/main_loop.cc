// The main loop.
#include "app/main_loop.h"

#include <utility>

#include "app/color_pages.h"
#include "app/error_trap.h"
#include "app/pencil.h"
#include "app/program.h"
#include "app/regions.h"
#include "app/status_lines.h"
#include "app/toolbox.h"
#include "platform/failure.h"

namespace kelmor::app {

void MainPass(Program& program) {
  if (PointerIn(program, kCanvasRegion)) {
    ShowCanvasPosition(program);
    if (program.LeftButton()) PencilStroke(program);
  } else {
    ClearStatusLines(program);
  }
  if (PointerIn(program, kToolboxRegion) &&
      WalkToolbox(program) == Ending::kRestartLoop) {
    return;
  }
  if (PointerIn(program, kSwatchRegion) && program.LeftButton()) {
    PickColor(program);
  }
  PageArrows(program);
}

void MainLoop(Program& program, void (*first)(Program&)) {
  for (;;) {
    try {
      if (first) std::exchange(first, nullptr)(program);
      for (;;) MainPass(program);
    } catch (const platform::Failure& failure) {
      ErrorTrap(program, failure.number());
    }
  }
}

}  // namespace kelmor::app
