// The yes/no step of the undo, erase screen, save and load commands.
#pragma once

#include <string_view>

namespace kelmor::core {
class Program;
}

namespace kelmor::commands {

// The column the pointer must come left of before the question is answered.
inline constexpr float kConfirmLimit = 38;
inline constexpr float kEraseConfirmLimit = 39;

// Prints `prompt` (the line ended) on every pass until the pointer is left of
// column `limit` and below the toolbox, then waits for the left button alone
// (a button still held counts at once) and answers yes when four fresh
// readings put the pointer in the yes box. Prints nothing for the answer and
// never hides the pointer.
bool AskConfirm(core::Program& program, std::string_view prompt, float limit);

}  // namespace kelmor::commands
