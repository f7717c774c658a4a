// The narrow interface between the program and the machine it runs on: the
// pointer, the keys, a clock and the frames shown. A window host and the
// scripted host both implement it.
#pragma once

#include <string>

#include "platform/screen.h"

namespace kelmor::platform {

// Pointer in driver units: x 0..639, y 0..199; buttons bit 0 left, bit 1
// right, bit 2 middle.
struct PointerState {
  int x = 0;
  int y = 0;
  int buttons = 0;
};

// What the program waits for at its key polls: nothing, any one key (a
// message waits to be dismissed) or a typed line.
enum class KeyWait { kNone, kKey, kLine };

// What a host may show of the program.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  virtual const Screen& screen() const = 0;
  virtual bool cursor_shown() const = 0;
  // True when the screen is in a state fit to show: the cursor is shown and
  // no status line is half written.
  virtual bool frame_complete() const = 0;
};

class Host {
 public:
  virtual ~Host() = default;
  // Called once before the program starts.
  virtual void Attach(const FrameSource& source) = 0;
  // One status request: the pointer as it is now.
  virtual PointerState ReadPointer() = 0;
  // One keyboard poll: empty when no key waits, else one key (one character,
  // or character 0 followed by a scan code for an extended key).
  virtual std::string PollKey() = 0;
  // Milliseconds since the program started.
  virtual double Now() = 0;
  // Lets `ms` milliseconds pass.
  virtual void Wait(double ms) = 0;
  // Shows the screen as it stands now (typed characters echoed at a prompt).
  virtual void Present() = 0;
  // The program starts or stops waiting for keys; a host without a keyboard
  // may offer a way to give them.
  virtual void KeysWanted(KeyWait) {}
};

// Thrown by a host from any of its calls when the user or the script ends the
// session; the program leaves as its quit command does.
struct QuitRequested {};

// Thrown to end the program at once with an exit status.
struct ExitProgram {
  int status = 0;
};

}  // namespace kelmor::platform
