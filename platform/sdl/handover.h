// What the program sees of the window's input, and when: pointer changes and
// keys are handed over only at a status request or key poll, on the
// program's own clock as the replay host counts it (0.01 ms a request, plus
// the program's waits), so that a recording of the hand-overs replays
// request for request. Plain logic, no window system.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/replay/script.h"
#include "platform/sdl/recorder.h"

namespace kelmor::platform::sdl {

class Handover {
 public:
  // Every hand-over is written to `recorder` when there is one.
  Handover(PointerState start, Recorder* recorder);

  // A key has come from the window; the program sees it at the next request.
  void QueueKey(std::string code) { incoming_.push_back(std::move(code)); }
  // At a request, before it is answered: the pointer becomes `tracked` and
  // the keys that have come join the program's queue. True when the program
  // sees something new.
  bool HandOver(const PointerState& tracked);
  // A `snap` of the screen as it stands at this request.
  void Snap(std::string_view file);
  // Ends the request: the clock moves on by 0.01 ms.
  void Answered() { ++clock_; }
  // The program waits `ms` milliseconds (rounded to 0.01 ms; negative counts
  // as 0).
  void Waited(double ms);
  // The session ends at this request.
  void End();

  const PointerState& pointer() const { return pointer_; }
  // The next key of the program's queue, or empty.
  std::string TakeKey();
  bool keys_waiting() const { return !keys_.empty(); }
  replay::Ticks clock() const { return clock_; }

 private:
  PointerState pointer_;
  std::deque<std::string> incoming_;
  std::deque<std::string> keys_;
  Recorder* recorder_;
  replay::Ticks clock_ = 0;
};

}  // namespace kelmor::platform::sdl
