// The main polling loop and its four region tests.
#pragma once

#include <functional>

namespace kelmor::core {
class Program;
}

namespace kelmor::app {

using core::Program;

// One pass: canvas, toolbox, swatches, page arrows, in that order.
void MainPass(Program& program);

// Runs `first` (when given), then passes until the program ends; every
// failure goes to the error trap, after which a new pass begins.
[[noreturn]] void MainLoop(Program& program,
                           std::function<void(Program&)> first = {});

}  // namespace kelmor::app
