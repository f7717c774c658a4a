// The yes/no step.
#include "commands/confirm.h"

#include "app/program.h"
#include "app/regions.h"

namespace kelmor::commands {
namespace {

// One pass of the approach: the prompt, then a reading of x and one of y.
bool InConfirmArea(app::Program& program, std::string_view prompt,
                   float limit) {
  program.display.PrintText(prompt, true);
  bool left_of_limit = program.ReadColumn() < limit;
  bool below_toolbox = program.ReadRow() > app::kConfirmTop;
  return left_of_limit && below_toolbox;
}

}  // namespace

bool AskConfirm(app::Program& program, std::string_view prompt, float limit) {
  while (!InConfirmArea(program, prompt, limit)) {
  }
  while (!program.LeftButton()) {
  }
  return app::PointerIn(program, app::kYesBox);
}

}  // namespace kelmor::commands
