// The program's only access to the pointing device: a generic driver call on
// four register cells and the operations built on it. Every query makes its
// own status request.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "mouse/driver.h"
#include "platform/display.h"
#include "platform/keyboard.h"

namespace kelmor::mouse {

// Cells 1..4 stand for AX, BX, CX, DX (index 0..3).
using MouseRegs = std::array<std::int16_t, 4>;

class Mouse {
 public:
  Mouse(Driver& driver, platform::Display& display,
        platform::Keyboard& keyboard);

  // Loads AX..DX from the cells, calls the driver, stores AX..DX back.
  void MouseCall(MouseRegs& regs);
  void MouseShow();
  void MouseHide();
  void MouseStatus();
  void MouseEnable();
  void MouseDisable();
  // 0 none, 1 left, 2 right, 3 both; a middle button is ignored.
  float MouseButtons();
  // Driver units, 0..639.
  float MouseX();
  // Pixel rows, 0..199.
  float MouseY();
  // Returns once no button is down.
  void MouseWaitRelease();
  // Presence check with the program's message (see the manual's four cases);
  // may leave the display in text mode and may end the program.
  void MouseInit(std::string_view message);

  const MouseRegs& regs() const { return regs_; }

 private:
  // Sets cell 1 to the driver function and makes one driver call.
  void Call(std::int16_t function);

  Driver& driver_;
  platform::Display& display_;
  platform::Keyboard& keyboard_;
  MouseRegs regs_{};
};

// The status queries are inline: the program's loops make some twenty of
// them a pass.
inline void Mouse::MouseStatus() {
  const StatusReport status = driver_.Status();
  regs_ = {kFunctionStatus, status.buttons, status.x, status.y};
}

inline float Mouse::MouseButtons() {
  MouseStatus();
  return static_cast<float>(regs_[1] & 3);
}

inline float Mouse::MouseX() {
  MouseStatus();
  return static_cast<float>(regs_[2]);
}

inline float Mouse::MouseY() {
  MouseStatus();
  return static_cast<float>(regs_[3]);
}

}  // namespace kelmor::mouse
