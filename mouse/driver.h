// Our own mouse driver: answers the driver functions the program uses
// (0 reset, 1 show, 2 hide, 3 status, 1Fh disable, 20h enable) from the
// host's pointer, in place of the software interrupt.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/host.h"
#include "platform/view/view_mapping.h"

namespace kelmor::mouse {

inline constexpr int kMouseInterrupt = 0x33;

// The driver functions, the number in AX.
inline constexpr std::int16_t kFunctionReset = 0;
inline constexpr std::int16_t kFunctionShow = 1;
inline constexpr std::int16_t kFunctionHide = 2;
inline constexpr std::int16_t kFunctionStatus = 3;
inline constexpr std::int16_t kFunctionDisable = 0x1F;
inline constexpr std::int16_t kFunctionEnable = 0x20;

// The register record handed to and returned from the interrupt.
struct Registers {
  std::int16_t ax = 0, bx = 0, cx = 0, dx = 0, bp = 0, si = 0, di = 0,
               flags = 0;
};

// What function 3 leaves in BX, CX and DX.
struct StatusReport {
  std::int16_t buttons = 0, x = 0, y = 0;
};

class Driver {
 public:
  explicit Driver(platform::Host& host);

  // Carries out the function in in.ax and returns the registers as the
  // driver leaves them. (The records go by value, in machine registers: one
  // written field by field and then read whole from memory would wait for
  // those writes at every status request.)
  Registers Interrupt(int number, Registers in);
  // Function 3, status, on its own: one request to the host (none while
  // disabled), the position kept on the screen. Inline, as the program makes
  // some twenty of them a pass.
  StatusReport Status() {
    if (enabled_) last_ = host_.ReadPointer();
    return {static_cast<std::int16_t>(last_.buttons & 7),
            static_cast<std::int16_t>(
                std::clamp(last_.x, 0, platform::view::kDriverMaxX)),
            static_cast<std::int16_t>(
                std::clamp(last_.y, 0, platform::view::kDriverMaxY))};
  }

  bool cursor_shown() const { return cursor_level_ == 0; }
  // True between a hide and the show that answers it: the caller is drawing.
  bool hidden_for_drawing() const { return pending_hides_ > 0; }
  // False makes function 0 report that no pointing device is installed.
  void set_present(bool present) { present_ = present; }

 private:
  platform::Host& host_;
  int cursor_level_ = -1;  // 0 shown; each hide goes one lower
  int pending_hides_ = 0;
  bool enabled_ = true;
  platform::PointerState last_;  // what status reports while disabled
  bool present_ = true;
};

}  // namespace kelmor::mouse
