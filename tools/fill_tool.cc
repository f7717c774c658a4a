// The flood fill tool: a border colour picked from anywhere on the screen
// (the page arrows still turning pages), then a start point, then the fill.
#include "tools/fill_tool.h"

#include <string_view>

#include "core/color_pages.h"
#include "core/pencil.h"
#include "core/program.h"
#include "core/regions.h"
#include "core/status_lines.h"

namespace kelmor::tools {
namespace {

constexpr std::string_view kChooseBorder = "Fill: Choose Border Color";
constexpr std::string_view kChooseArea = "Fill: Choose Area to Fill";

// The first phase, on the whole screen: passes until the right button alone
// is down, then the colour under the pointer (-1 off the screen).
float ChooseBorderColor(core::Program& program) {
  for (;;) {
    program.display.PrintText(kChooseBorder, true);
    core::PageArrows(program);
    if (program.RightButton()) return core::ColorUnderPointer(program);
  }
}

// The second phase: passes until the left button alone is down, wherever the
// pointer is. The position is shown only while on the canvas; off it the
// status lines keep their last line.
void WaitForStart(core::Program& program) {
  for (;;) {
    if (core::PointerIn(program, core::kCanvasRegion)) {
      core::PrintToolLine(program, kChooseArea);
    }
    if (program.LeftButton()) return;
  }
}

// Fills from the pointer, read with the cursor hidden, within the canvas: a
// start off the canvas fills nothing.
void FillFromPointer(core::Program& program, float border) {
  platform::Display& display = program.display;
  core::ClipToCanvas(program);
  program.mouse.MouseHide();
  float c = program.ReadColumn();
  float y = program.ReadRow();
  display.FloodFill(c, y, program.current_color, border);
  program.mouse.MouseShow();
  display.ResetClip();
}

}  // namespace

core::Ending FillTool(core::Program& program) {
  const float border = ChooseBorderColor(program);
  WaitForStart(program);
  FillFromPointer(program, border);
  return core::Ending::kRestartLoop;
}

}  // namespace kelmor::tools
