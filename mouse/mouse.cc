// The mouse operations over the driver call.
#include "mouse/mouse.h"

namespace kelmor::mouse {

// Turns each mouse operation into a driver call: Call puts the function number in regs_, and
// MouseCall carries four registers to the driver and back.
Mouse::Mouse(Driver& driver, platform::Display& display,
             platform::Keyboard& keyboard)
    : driver_(driver), display_(display), keyboard_(keyboard) {}

void Mouse::MouseCall(MouseRegs& regs) {
  Registers in;
  in.ax = regs[0];
  in.bx = regs[1];
  in.cx = regs[2];
  in.dx = regs[3];
  const Registers out = driver_.Interrupt(kMouseInterrupt, in);
  // The answer replaces all four values, AX included, so Call sets the number anew each time.
  regs = {out.ax, out.bx, out.cx, out.dx};
}

void Mouse::Call(std::int16_t function) {
  regs_[0] = function;
  MouseCall(regs_);
}

void Mouse::MouseShow() { Call(kFunctionShow); }

void Mouse::MouseHide() { Call(kFunctionHide); }

void Mouse::MouseEnable() { Call(kFunctionEnable); }

void Mouse::MouseDisable() { Call(kFunctionDisable); }

void Mouse::MouseWaitRelease() {
  float state = 0;
  do {
    // Asked before every look at the buttons, so the loop can notice the release.
    MouseStatus();
    state = MouseButtons();
  } while (state != 0);
}

}  // namespace kelmor::mouse
