// Our own mouse driver over the host's pointer.
#include "mouse/driver.h"

#include <algorithm>

namespace kelmor::mouse {
namespace {

constexpr int kReset = 0;
constexpr int kShow = 1;
constexpr int kHide = 2;
constexpr int kStatus = 3;
constexpr int kDisable = 0x1F;
constexpr int kEnable = 0x20;

}  // namespace

Driver::Driver(platform::Host& host) : host_(host) {}

void Driver::Interrupt(int number, const Registers& in, Registers& out) {
  out = in;
  if (number != kMouseInterrupt) return;
  switch (in.ax) {
    case kReset:
      cursor_level_ = -1;
      pending_hides_ = 0;
      out.ax = present_ ? -1 : 0;  // FFFFh: installed
      out.bx = present_ ? 2 : 0;   // two buttons
      break;
    case kShow:
      cursor_level_ = std::min(cursor_level_ + 1, 0);
      pending_hides_ = std::max(pending_hides_ - 1, 0);
      break;
    case kHide:
      --cursor_level_;
      ++pending_hides_;
      break;
    case kStatus: {
      platform::PointerState p = enabled_ ? host_.ReadPointer() : last_;
      last_ = p;
      out.bx = static_cast<std::int16_t>(p.buttons & 7);
      out.cx = static_cast<std::int16_t>(std::clamp(p.x, 0, 639));
      out.dx = static_cast<std::int16_t>(std::clamp(p.y, 0, 199));
      break;
    }
    case kDisable:
      enabled_ = false;
      break;
    case kEnable:
      enabled_ = true;
      break;
    default:
      break;
  }
}

}  // namespace kelmor::mouse
