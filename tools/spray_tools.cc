// The airbrush and the eraser: one freehand loop on the canvas, with a
// drawing step and a status word for each.
#include "tools/spray_tools.h"

#include <array>
#include <string_view>

#include "core/program.h"
#include "core/regions.h"
#include "core/status_lines.h"
#include "tools/rubber_band.h"

namespace kelmor::tools {
namespace {

struct DotOffset {
  int column, row;
};

// The airbrush's dots around the pointer, in the order they are set.
constexpr std::array<DotOffset, 5> kSprayPattern = {
    {{0, 0}, {3, 5}, {-5, -3}, {7, -4}, {-4, 7}}};

// The eraser's square runs from the pointer this far right and down.
constexpr float kEraserReach = 5;
constexpr int kEraserColor = 0;

using DrawingStep = void (*)(core::Program&);

// Five dots in the drawing colour, each from a fresh reading.
void Spray(core::Program& program) {
  for (const DotOffset& dot : kSprayPattern) {
    float c = program.ReadColumn();
    float y = program.ReadRow();
    program.display.PlotPixel(c + dot.column, y + dot.row,
                              program.current_color);
  }
}

// The square from the pointer to 5 right and 5 down, in colour 0; each
// corner coordinate is its own reading.
void Erase(core::Program& program) {
  float c = program.ReadColumn();
  float y = program.ReadRow();
  float far_c = program.ReadColumn() + kEraserReach;
  float far_y = program.ReadRow() + kEraserReach;
  program.display.FillBox(c, y, far_c, far_y, kEraserColor);
}

// Waits for the pointer to come onto the canvas, then runs passes (status
// line, `draw` while the left button alone is down) until it goes off the
// canvas to the left or downwards. Draws only on the canvas.
void FreehandLoop(core::Program& program, std::string_view word,
                  DrawingStep draw) {
  EnterCanvas(program);
  do {
    core::ToolStatusLine(program, word);
    if (program.LeftButton()) {
      program.mouse.MouseHide();
      draw(program);
      program.mouse.MouseShow();
    }
  } while (!core::CanvasLeft(program));
  LeaveCanvas(program);
}

}  // namespace

core::Ending AirbrushTool(core::Program& program) {
  FreehandLoop(program, "Airbrush", Spray);
  return core::Ending::kReturnToPass;
}

core::Ending EraserTool(core::Program& program) {
  FreehandLoop(program, "Eraser", Erase);
  return core::Ending::kRestartLoop;
}

}  // namespace kelmor::tools
