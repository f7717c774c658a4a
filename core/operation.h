// What a toolbox operation is, and how it hands control back to the main
// loop.
#pragma once

namespace kelmor::core {

class Program;

enum class Ending {
  kReturnToPass,  // the pass goes on with its next test
  kRestartLoop,   // the rest of the pass is skipped; a new pass begins
};

using ToolOperation = Ending (*)(Program&);

}  // namespace kelmor::core
