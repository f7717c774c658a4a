// The circle and oval tools: a centre at the first left press, then a
// rubber-band shape through the pointer until a left press fixes it or a
// right press takes it back.
#include "tools/ellipse_tools.h"

#include <cmath>
#include <string_view>

#include "core/program.h"
#include "core/status_lines.h"
#include "platform/rounding.h"
#include "tools/rubber_band.h"

namespace kelmor::tools {
namespace {

// The oval with half-axes the pointer's distances across and down from the
// centre; nothing while either rounds to 0 pixels.
bool DrawOval(core::Program& program, const Point& centre) {
  const float dx = std::fabs(program.ReadColumn() - centre.c);
  const float dy = std::fabs(program.ReadRow() - centre.y);
  RestoreCanvas(program);
  if (dy == 0 || platform::RoundHalfEven(dx) == 0) return false;
  program.mouse.MouseHide();
  program.display.DrawEllipse(centre.c, centre.y, dx >= dy ? dx : dy,
                              program.current_color, dy / dx);
  program.mouse.MouseShow();
  return true;
}

// Both tools: the centre, the drag, and the ending the main loop tells
// apart.
core::Ending EllipseTool(core::Program& program, std::string_view word,
                         PassDrawing draw) {
  EnterCanvas(program);
  AwaitStart(program, word, false);
  const Point centre = TakeAnchor(program);
  // The press that placed the centre would otherwise commit at once.
  program.mouse.MouseWaitRelease();
  if (Drag(program, word, core::ToolStatusLine, draw, centre) ==
      DragEnd::kRightPress) {
    RestoreCanvas(program);
    LeaveCanvas(program);
    return core::Ending::kReturnToPass;
  }
  LeaveCanvas(program);
  return core::Ending::kRestartLoop;
}

}  // namespace

bool DrawCircle(core::Program& program, const Point& centre) {
  WipeCanvas(program);
  const float dx = std::fabs(program.ReadColumn() - centre.c);
  const float dy = std::fabs(program.ReadRow() - centre.y);
  const float radius = dx > dy ? std::fabs(program.ReadColumn() - centre.c)
                               : std::fabs(program.ReadRow() - centre.y);
  program.display.DrawEllipse(centre.c, centre.y, radius,
                              program.current_color);
  program.mouse.MouseShow();
  return true;
}

core::Ending CircleTool(core::Program& program) {
  return EllipseTool(program, "Circle", DrawCircle);
}

core::Ending OvalTool(core::Program& program) {
  return EllipseTool(program, "Oval", DrawOval);
}

}  // namespace kelmor::tools
