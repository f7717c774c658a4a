// The rubber band shared by the shape tools.
#include "tools/rubber_band.h"

#include "core/program.h"
#include "core/regions.h"
#include "core/status_lines.h"
#include "platform/layout.h"

namespace kelmor::tools {

void EnterCanvas(core::Program& program) {
  // The clip set here lasts until LeaveCanvas, so each way out of a tool has to reach that call.
  core::ClipToCanvas(program);
  while (!core::CanvasEntered(program)) {
  }
}

bool AwaitStart(core::Program& program, std::string_view word, bool may_leave) {
  for (;;) {
    core::ToolStatusLine(program, word);
    // The button is looked at before the canvas edge, so a press made while leaving still starts a
    // shape.
    if (program.LeftButton()) return true;
    if (may_leave && core::CanvasLeft(program)) return false;
  }
}

Point TakeAnchor(core::Program& program) {
  Point anchor;
  anchor.c = program.ReadColumn();
  anchor.y = program.ReadRow();
  // Taken anew at each anchor, the copy includes the shapes already fixed, so later wipes keep
  // them.
  program.pictures.TakeScratchCopy();
  return anchor;
}

void WipeCanvas(core::Program& program) {
  program.mouse.MouseHide();
  program.pictures.DrawBlock(platform::kCanvas.left, platform::kCanvas.top);
}

void RestoreCanvas(core::Program& program) {
  WipeCanvas(program);
  program.mouse.MouseShow();
}

DragEnd Drag(core::Program& program, std::string_view word, StatusLine status,
             PassDrawing draw, const Point& anchor) {
  for (;;) {
    status(program, word);
    const bool drew = draw(program, anchor);
    // A pass that drew nothing skips the right button's reading altogether, so only a left press
    // can end the drag there.
    if (drew && program.RightButton()) return DragEnd::kRightPress;
    if (program.LeftButton()) return DragEnd::kLeftPress;
  }
}

void LeaveCanvas(core::Program& program) { program.display.ResetClip(); }

}  // namespace kelmor::tools
