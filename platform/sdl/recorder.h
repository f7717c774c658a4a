// Writes a desktop session as an input script that `kelmor --replay` plays
// back: one timed event a line, times on the program's own clock as the
// replay host counts it.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/replay/script.h"

namespace kelmor::platform::sdl {

class Recorder {
 public:
  explicit Recorder(std::ostream& out) : out_(out) {}

  // The lines that take the pointer from `before` to `after`: a `mouse` line
  // when it moved, then a `press` or `release` line for each button that
  // changed.
  void Pointer(replay::Ticks time, const PointerState& before,
               const PointerState& after);
  // One `key` line for a key code of the keyboard poll.
  void Key(replay::Ticks time, std::string_view code);
  // A `snap` line: the replay writes the screen to `file`.
  void Snap(replay::Ticks time, std::string_view file);
  // The `end` line; nothing is written after it.
  void End(replay::Ticks time);

 private:
  void Line(replay::Ticks time, std::string_view verb, std::string_view args);

  std::ostream& out_;
  replay::Ticks last_ = 0;
  bool ended_ = false;
};

}  // namespace kelmor::platform::sdl
