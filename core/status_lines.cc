// Status line readouts.
#include "core/status_lines.h"

#include "core/program.h"
#include "core/regions.h"
#include "platform/layout.h"

namespace kelmor::core {

// Prints the pointer's canvas position, alone or with a tool's word, on the status lines. The
// column leaves the line open for the row, and `end_line` decides whether the row closes it or
// PrintToolLine's word does.
void PrintCanvasPosition(Program& program, bool end_line) {
  program.display.PrintNumber(
      program.ReadColumn() - platform::kShownColumnOffset, false);
  program.display.PrintNumber(program.ReadRow() - platform::kShownRowOffset,
                              end_line);
}

void ShowCanvasPosition(Program& program) {
  PrintCanvasPosition(program, true);
}

void ClearStatusLines(Program& program) { program.display.ClearTextRows(); }

void PrintToolLine(Program& program, std::string_view word) {
  PrintCanvasPosition(program, false);
  program.display.PrintText(word, true);
}

void ToolStatusLine(Program& program, std::string_view word) {
  // The position printed is read again after this test, so it can differ from the one tested.
  if (PointerIn(program, kCanvasRegion)) {
    PrintToolLine(program, word);
  } else {
    ClearStatusLines(program);
  }
}

}  // namespace kelmor::core
