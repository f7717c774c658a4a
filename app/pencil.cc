// Position readout, pencil and colour pick.
#include "app/pencil.h"

#include "app/program.h"
#include "storage/work_buffer.h"

namespace kelmor::app {
namespace {

// Reads the pointer through the program and either prints its position, plots with the current
// colour or takes a new colour from the screen. PickColor sets the colour that later strokes use.
constexpr int kSamplesPerReading = 6;

}  // namespace

void ShowCanvasPosition(Program& program) {
  program.display.PrintNumber(program.ReadColumn() - 51.0f, false);
  program.display.PrintNumber(program.ReadRow() - 1.0f, true);
}

void ClearStatusLines(Program& program) { program.display.ClearTextRows(); }

void PencilStroke(Program& program) {
  platform::Display& display = program.display;
  // A held button can carry the pointer off the canvas; the clip keeps those samples from marking
  // the toolbox and strip.
  display.SetClip(storage::kCanvasLeft, storage::kCanvasTop,
                  storage::kCanvasRight, storage::kCanvasBottom);
  // The button is tested after the samples, so even a quick click plots six.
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
  float c = program.ReadColumn();
  float y = program.ReadRow();
  program.current_color = static_cast<float>(program.display.ReadPixel(c, y));
}

}  // namespace kelmor::app
