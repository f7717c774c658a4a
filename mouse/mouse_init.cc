// The driver presence check and its messages.
#include "mouse/mouse.h"
#include "platform/host.h"

namespace kelmor::mouse {

// Resets the driver and, when cell 1 comes back zero, lets the message choose the outcome: "~"
// returns silently, plain text is printed and returns, "~text" prints text and exits, and an empty
// message prints instructions, waits for a key and exits.
void Mouse::MouseInit(std::string_view message) {
  Call(kFunctionReset);  // and the presence check
  if (regs_[0] != 0) return;
  if (message == "~") return;
  display_.SetTextScreen();
  display_.ClearClipArea();
  if (message.empty()) {
    display_.PrintText(
        "No mouse is installed.  Please make sure that your Microsoft mouse "
        "driver is",
        true);
    display_.PrintText(
        "installed.  At the DOS prompt issue the command 'MOUSE' to activate "
        "the",
        true);
    display_.PrintText(
        "driver.  Please make sure it is version 6.24A or higher.", true);
    display_.PrintText("", true);
    display_.PrintText("Press any key to continue...", true);
    keyboard_.WaitKey();
    throw platform::ExitProgram{0};
  }
  // front() needs a non-empty message; the empty case has already thrown.
  if (message.front() != '~') {
    display_.PrintText(message, true);
    return;
  }
  display_.PrintText(message.substr(1), true);
  throw platform::ExitProgram{0};
}

}  // namespace kelmor::mouse
