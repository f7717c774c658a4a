// Pencil and colour pick.
#include "core/pencil.h"

#include "core/program.h"
#include "core/regions.h"

namespace kelmor::core {
namespace {

// Draws under the pointer in the current colour, and picks that colour up from the screen. A
// stroke clips to the canvas first and resets the clip before the undo picture is stored.
constexpr int kSamplesPerReading = 6;

}  // namespace

void PencilStroke(Program& program) {
  platform::Display& display = program.display;
  ClipToCanvas(program);
  // The test comes last, so even a very short press plots six samples.
  do {
    for (int i = 0; i < kSamplesPerReading; ++i) {
      float c = program.ReadColumn();
      float y = program.ReadRow();
      display.PlotPixel(c, y, program.current_color);
    }
  } while (program.LeftButton());
  display.ResetClip();
  program.pictures.StoreUndoPicture();
}

void PickColor(Program& program) {
  program.current_color = ColorUnderPointer(program);
}

float ColorUnderPointer(Program& program) {
  float c = program.ReadColumn();
  float y = program.ReadRow();
  return static_cast<float>(program.display.ReadPixel(c, y));
}

}  // namespace kelmor::core
