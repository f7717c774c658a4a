// The mouse operations over the driver call.
#include "mouse/mouse.h"

#include <string>

#include "platform/host.h"

namespace kelmor::mouse {
namespace {

constexpr std::int16_t kFunctionReset = 0;
constexpr std::int16_t kFunctionShow = 1;
constexpr std::int16_t kFunctionHide = 2;
constexpr std::int16_t kFunctionStatus = 3;
constexpr std::int16_t kFunctionDisable = 0x1F;
constexpr std::int16_t kFunctionEnable = 0x20;

}  // namespace

Mouse::Mouse(Driver& driver, platform::Display& display,
             platform::Keyboard& keyboard)
    : driver_(driver), display_(display), keyboard_(keyboard) {}

void Mouse::MouseCall(MouseRegs& regs) {
  Registers in;
  in.ax = regs[0];
  in.bx = regs[1];
  in.cx = regs[2];
  in.dx = regs[3];
  Registers out;
  driver_.Interrupt(kMouseInterrupt, in, out);
  regs = {out.ax, out.bx, out.cx, out.dx};
}

void Mouse::MouseShow() {
  regs_[0] = kFunctionShow;
  MouseCall(regs_);
}

void Mouse::MouseHide() {
  regs_[0] = kFunctionHide;
  MouseCall(regs_);
}

void Mouse::MouseStatus() {
  regs_[0] = kFunctionStatus;
  MouseCall(regs_);
}

void Mouse::MouseEnable() {
  regs_[0] = kFunctionEnable;
  MouseCall(regs_);
}

void Mouse::MouseDisable() {
  regs_[0] = kFunctionDisable;
  MouseCall(regs_);
}

float Mouse::MouseButtons() {
  MouseStatus();
  return static_cast<float>(regs_[1] & 3);
}

float Mouse::MouseX() {
  MouseStatus();
  return static_cast<float>(regs_[2]);
}

float Mouse::MouseY() {
  MouseStatus();
  return static_cast<float>(regs_[3]);
}

void Mouse::MouseWaitRelease() {
  float state = 0;
  do {
    MouseStatus();
    state = MouseButtons();
  } while (state != 0);
}

void Mouse::MouseInit(std::string_view message) {
  regs_[0] = kFunctionReset;
  MouseCall(regs_);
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
  if (message.front() != '~') {
    display_.PrintText(message, true);
    return;
  }
  display_.PrintText(message.substr(1), true);
  throw platform::ExitProgram{0};
}

}  // namespace kelmor::mouse
