// The one failure handler and the one way out.
#pragma once

namespace kelmor::core {
class Program;
}

namespace kelmor::app {

using core::Program;

// Reports failure `number`; returns when the main loop is to begin a new
// pass, or ends the program.
void ErrorTrap(Program& program, int number);

// Back to the 80-column text screen, then the program ends with status 0.
[[noreturn]] void QuitProgram(Program& program);

}  // namespace kelmor::app
