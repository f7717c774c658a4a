// What the main loop, the tools and the commands print on the status lines:
// the pointer's canvas position, with or without a tool's word.
#pragma once

#include <string_view>

namespace kelmor::core {

class Program;

// The canvas column c - 51 and row y - 1, each from its own reading, in the
// number format; the line is ended when `end_line`.
void PrintCanvasPosition(Program& program, bool end_line);
// The main loop's readout: the canvas position, the line ended.
void ShowCanvasPosition(Program& program);
// Both status lines cleared, the text cursor at their start.
void ClearStatusLines(Program& program);
// The canvas position followed by `word`, the line ended, wherever the
// pointer is.
void PrintToolLine(Program& program, std::string_view word);
// PrintToolLine while the pointer is inside the canvas (four readings, x, x,
// y, y), else the status lines cleared.
void ToolStatusLine(Program& program, std::string_view word);

}  // namespace kelmor::core
