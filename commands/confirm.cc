// The yes/no step.
#include "commands/confirm.h"

#include "core/program.h"
#include "core/regions.h"

namespace kelmor::commands {
namespace {

// One pass of the approach: the prompt, then a reading of x and one of y.
bool InConfirmArea(core::Program& program, std::string_view prompt,
                   float limit) {
  program.display.PrintText(prompt, true);
  bool left_of_limit = program.ReadColumn() < limit;
  bool below_toolbox = program.ReadRow() > core::kConfirmTop;
  return left_of_limit && below_toolbox;
}

}  // namespace

bool AskConfirm(core::Program& program, std::string_view prompt, float limit) {
  while (!InConfirmArea(program, prompt, limit)) {
  }
  while (!program.LeftButton()) {
  }
  return core::PointerIn(program, core::kYesBox);
}

}  // namespace kelmor::commands
