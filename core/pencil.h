// What the main loop does on the canvas and the swatches itself: the pencil
// and the colour pick.
#pragma once

namespace kelmor::core {

class Program;

// Plots six samples per button reading until the button state is no longer
// left alone, then stores the canvas as the undo picture.
void PencilStroke(Program& program);
// The colour under the pointer becomes the drawing colour.
void PickColor(Program& program);
// Reads x, then y: the colour of the pixel there, -1 outside the clip
// rectangle (the column rounded half to even).
float ColorUnderPointer(Program& program);

}  // namespace kelmor::core
