// Writes a desktop session as an input script that `kelmor --replay` plays
// back: one timed event a line, times in real milliseconds.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace kelmor::platform::sdl {

class Recorder {
 public:
  explicit Recorder(std::ostream& out) : out_(out) {}

  // The lines that take the pointer from `before` to `after`: a `mouse` line
  // when it moved, then a `press` or `release` line for each button that
  // changed.
  void Pointer(double ms, const PointerState& before,
               const PointerState& after);
  // One `key` line for a key code of the keyboard poll.
  void Key(double ms, std::string_view code);
  // A `snap` line: the replay writes the screen to `file`.
  void Snap(double ms, std::string_view file);
  // The `end` line; nothing is written after it.
  void End(double ms);

 private:
  void Line(double ms, std::string_view verb, std::string_view args);

  std::ostream& out_;
  long long last_ticks_ = 0;  // hundredths of a millisecond
  bool ended_ = false;
};

}  // namespace kelmor::platform::sdl
