// Our own mouse driver over the host's pointer.
#include "mouse/driver.h"

#include <algorithm>

namespace kelmor::mouse {

// Answers numbered mouse functions from registers, keeping the cursor's level and the enabled
// state between calls. Other interrupts and unknown functions return the registers unchanged.
Driver::Driver(platform::Host& host) : host_(host) {}

Registers Driver::Interrupt(int number, Registers in) {
  Registers out = in;
  if (number != kMouseInterrupt) return out;
  switch (in.ax) {
    case kFunctionReset:
      cursor_level_ = -1;
      pending_hides_ = 0;
      out.ax = present_ ? -1 : 0;  // FFFFh: installed
      out.bx = present_ ? 2 : 0;   // two buttons
      break;
    case kFunctionShow:
      // Shows never lift the level above 0, so spare ones are not saved up: after two hides from
      // 0, two shows are needed.
      cursor_level_ = std::min(cursor_level_ + 1, 0);
      pending_hides_ = std::max(pending_hides_ - 1, 0);
      break;
    case kFunctionHide:
      --cursor_level_;
      ++pending_hides_;
      break;
    case kFunctionStatus: {
      const StatusReport status = Status();
      out.bx = status.buttons;
      out.cx = status.x;
      out.dx = status.y;
      break;
    }
    case kFunctionDisable:
      // From here Status repeats the last pointer state it read.
      enabled_ = false;
      break;
    case kFunctionEnable:
      enabled_ = true;
      break;
    default:
      break;
  }
  return out;
}

}  // namespace kelmor::mouse
