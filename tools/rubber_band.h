// The rubber band shared by the shape tools: the anchor and the scratch copy
// of the canvas taken at a start, the wipe that puts the copy back before
// every redraw, and the dragging passes that end at a button press.
#pragma once

#include <string_view>

#include "core/operation.h"

namespace kelmor::tools {

// A pointer position: the column as a real (driver x / 2) and the row.
struct Point {
  float c = 0;
  float y = 0;
};

// How a tool prints its status line in a dragging pass.
using StatusLine = void (*)(core::Program&, std::string_view word);

// Draws one pass's shape from the anchor, reading the pointer as it goes,
// the canvas wiped first; returns false when it drew nothing, and the right
// button is then not looked at in that pass.
using PassDrawing = bool (*)(core::Program&, const Point& anchor);

// What ended a drag.
enum class DragEnd {
  kRightPress,  // the right button alone: take the shape back
  kLeftPress,   // the left button alone: the shape drawn last stays
};

// Limits drawing to the canvas, then polls without delay until the pointer
// has entered it.
void EnterCanvas(core::Program& program);
// Polls, printing the tool's status line on every pass, until the left
// button alone is down (wherever the pointer is: returns true) or, when
// `may_leave`, the pointer has left the canvas without it (returns false).
bool AwaitStart(core::Program& program, std::string_view word, bool may_leave);
// The anchor, the column and then the row from a reading each, and the
// scratch copy of the canvas.
Point TakeAnchor(core::Program& program);
// Hides the pointer and draws the scratch copy over the canvas; the pointer
// stays hidden for the caller's outline.
void WipeCanvas(core::Program& program);
// The canvas put back as the scratch copy holds it, the pointer shown again.
void RestoreCanvas(core::Program& program);
// Dragging passes from `anchor` until a press ends them: each prints the
// status line, draws, then looks at the right button (when the pass drew)
// and at the left button, a reading each.
DragEnd Drag(core::Program& program, std::string_view word, StatusLine status,
             PassDrawing draw, const Point& anchor);
// The whole screen as the clip rectangle again, as every tool leaves it.
void LeaveCanvas(core::Program& program);

}  // namespace kelmor::tools
