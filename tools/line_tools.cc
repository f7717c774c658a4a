// The line and box tools: chained rubber-band shapes. Every left press fixes
// the shape in hand and starts the next at the pointer; a right press takes
// it back and starts the tool over; the tool ends when the pointer leaves
// the canvas to the left or downwards while no shape is in hand.
#include "tools/line_tools.h"

#include <string_view>

#include "core/program.h"
#include "core/status_lines.h"
#include "platform/display.h"
#include "tools/rubber_band.h"

namespace kelmor::tools {
namespace {

// The far point: the column, then the row, a reading each.
Point ReadFarPoint(core::Program& program) {
  Point far;
  far.c = program.ReadColumn();
  far.y = program.ReadRow();
  return far;
}

using Outline = void (platform::Display::*)(double x1, double y1, double x2,
                                            double y2, double color);

// The line or box from the anchor to the far point.
template <Outline kOutline>
bool DrawTo(core::Program& program, const Point& anchor) {
  WipeCanvas(program);
  const Point far = ReadFarPoint(program);
  (program.display.*kOutline)(anchor.c, anchor.y, far.c, far.y,
                              program.current_color);
  program.mouse.MouseShow();
  return true;
}

core::Ending ChainTool(core::Program& program, std::string_view word,
                       StatusLine status, PassDrawing draw) {
  for (;;) {
    EnterCanvas(program);
    if (!AwaitStart(program, word, true)) break;
    // Each left press fixes the shape and starts the next from the pointer.
    while (Drag(program, word, status, draw, TakeAnchor(program)) ==
           DragEnd::kLeftPress) {
    }
    RestoreCanvas(program);
  }
  LeaveCanvas(program);
  return core::Ending::kReturnToPass;
}

}  // namespace

core::Ending LineTool(core::Program& program) {
  return ChainTool(program, "Line", core::ToolStatusLine,
                   DrawTo<&platform::Display::DrawLine>);
}

// The box's dragging line shows the position wherever the pointer is, off
// the canvas too.
core::Ending BoxTool(core::Program& program) {
  return ChainTool(program, "Box", core::PrintToolLine,
                   DrawTo<&platform::Display::DrawBox>);
}

}  // namespace kelmor::tools
