// Writes a desktop session as an input script that `kelmor --replay` plays
// back: one timed event a line, times on the program's own clock as the
// replay host counts it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "hosts/shared/script.h"
#include "platform/host.h"

namespace kelmor::shared {

class Recorder {
 public:
  // Takes each finished line (with its LF) of the recording.
  using Sink = std::function<void(std::string_view)>;
  explicit Recorder(Sink sink) : sink_(std::move(sink)) {}

  // The lines that take the pointer from `before` to `after`: a `mouse` line
  // when it moved, then a `press` or `release` line for each button that
  // changed.
  void Pointer(shared::Ticks time, const platform::PointerState& before,
               const platform::PointerState& after);
  // One `key` line for a key code of the keyboard poll.
  void Key(shared::Ticks time, std::string_view code);
  // A `snap` line: the replay writes the screen to `file`.
  void Snap(shared::Ticks time, std::string_view file);
  // The `end` line; nothing is written after it.
  void End(shared::Ticks time);

 private:
  void Line(shared::Ticks time, std::string_view verb, std::string_view args);

  Sink sink_;
  shared::Ticks last_ = 0;
  bool ended_ = false;
};

}  // namespace kelmor::shared
