// The rubber band shared by the shape tools.
#include "tools/rubber_band.h"

#include "app/program.h"
#include "app/regions.h"
#include "app/status_lines.h"
#include "platform/layout.h"

namespace kelmor::tools {

void EnterCanvas(app::Program& program) {
  const platform::ClipRect& canvas = platform::kCanvas;
  program.display.SetClip(canvas.left, canvas.top, canvas.right, canvas.bottom);
  while (!app::CanvasEntered(program)) {
  }
}

bool AwaitStart(app::Program& program, std::string_view word, bool may_leave) {
  for (;;) {
    app::ToolStatusLine(program, word);
    if (program.LeftButton()) return true;
    if (may_leave && app::CanvasLeft(program)) return false;
  }
}

Point TakeAnchor(app::Program& program) {
  Point anchor;
  anchor.c = program.ReadColumn();
  anchor.y = program.ReadRow();
  program.pictures.TakeScratchCopy();
  return anchor;
}

void WipeCanvas(app::Program& program) {
  program.mouse.MouseHide();
  program.pictures.DrawBlock(platform::kCanvas.left, platform::kCanvas.top);
}

void RestoreCanvas(app::Program& program) {
  WipeCanvas(program);
  program.mouse.MouseShow();
}

DragEnd Drag(app::Program& program, std::string_view word, StatusLine status,
             PassDrawing draw, const Point& anchor) {
  for (;;) {
    status(program, word);
    const bool drew = draw(program, anchor);
    if (drew && program.RightButton()) return DragEnd::kRightPress;
    if (program.LeftButton()) return DragEnd::kLeftPress;
  }
}

void LeaveCanvas(app::Program& program) { program.display.ResetClip(); }

}  // namespace kelmor::tools
