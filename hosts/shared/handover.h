// What the program sees of the window's input, and when: pointer changes and
// keys are handed over only at a status request or key poll, on the
// program's own clock as the replay host counts it (0.01 ms a request, plus
// the program's waits), so that a recording of the hand-overs replays
// request for request. Plain logic, no window system.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/shared/clock.h"
#include "hosts/shared/recorder.h"
#include "hosts/shared/script.h"
#include "platform/host.h"

namespace kelmor::shared {

class Handover {
 public:
  // Every hand-over is written to `recorder` when there is one.
  Handover(platform::PointerState start, Recorder* recorder);

  // The most keys that wait unread (a type-ahead); keys typed beyond it are
  // dropped, as a keyboard's buffer drops them, and never recorded.
  static constexpr std::size_t kTypeAhead = 40;

  // A key has come from the window; the program sees it at the next request,
  // unless kTypeAhead keys already wait.
  void QueueKey(std::string code) {
    if (incoming_.size() + keys_.size() < kTypeAhead) {
      incoming_.push_back(std::move(code));
    }
  }
  // At a request, before it is answered: the pointer becomes `tracked` and
  // the keys that have come join the program's queue. True when the program
  // sees something new.
  bool HandOver(const platform::PointerState& tracked);
  // A `snap` of the screen as it stands at this request.
  void Snap(std::string_view file);
  // Ends the request: the clock moves on by 0.01 ms.
  void Answered() { clock_.Answered(); }
  // The program waits `ms` milliseconds (rounded to 0.01 ms; negative counts
  // as 0).
  void Waited(double ms) { clock_.Waited(ms); }
  // The session ends at this request.
  void End();

  const platform::PointerState& pointer() const { return pointer_; }
  // The next key of the program's queue, or empty.
  std::string TakeKey();
  bool keys_waiting() const { return !keys_.empty(); }
  // Keys have come that the program has not been handed yet.
  bool keys_incoming() const { return !incoming_.empty(); }
  shared::Ticks clock() const { return clock_.ticks(); }

 private:
  platform::PointerState pointer_;
  std::deque<std::string> incoming_;
  std::deque<std::string> keys_;
  Recorder* recorder_;
  RequestClock clock_;
};

}  // namespace kelmor::shared
