// What the main loop does on the canvas and the swatches itself: the
// position readout, the pencil and the colour pick.
#pragma once

namespace kelmor::app {

class Program;

// One line of canvas position (column c - 51, row y - 1) on the status lines.
void ShowCanvasPosition(Program& program);
// Both status lines cleared, the text cursor at their start.
void ClearStatusLines(Program& program);
// Plots six samples per button reading until the button state is no longer
// left alone, then stores the canvas as the undo picture.
void PencilStroke(Program& program);
// The colour under the pointer becomes the drawing colour.
void PickColor(Program& program);

}  // namespace kelmor::app
