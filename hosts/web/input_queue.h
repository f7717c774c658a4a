// Pointer events from the page waiting for the program: they reach it one at
// a time at its status requests, so that the program sees every position the
// page reported (a pass of the main loop makes 16 readings; a loop that reads
// seldom, between paced waits, gets one event a millisecond), and a quick
// click's hold counts from when the program can first see the press, not
// from an event that came while it waited. Plain logic, no browser.
#pragma once

#include <deque>
#include <optional>

namespace kelmor::web {

inline constexpr int kRequestsPerInput = 20;
inline constexpr double kInputSpacingMs = 1;

// A move to driver position (x, y) (bit 0), or button `bit` going down or up.
struct QueuedInput {
  int x = 0;
  int y = 0;
  int bit = 0;
  bool down = false;
  friend bool operator==(const QueuedInput&, const QueuedInput&) = default;
};

class InputQueue {
 public:
  void Move(int x, int y) { queue_.push_back({x, y, 0, false}); }
  void Button(int bit, bool down) { queue_.push_back({0, 0, bit, down}); }
  bool empty() const { return queue_.empty(); }

  // One status request at `now`: the event that reaches the pointer now, if
  // any. None while the pointer holds an event back (a quick click's
  // release; `pointer_holding` is true also at the request where the hold
  // ends), nor before the last event, or the end of the last hold, has been
  // seen by kRequestsPerInput requests or for kInputSpacingMs.
  std::optional<QueuedInput> Next(double now, bool pointer_holding);
  // The next event at once: after a wait of the program, which read nothing
  // meanwhile, what came during it goes to the pointer together, as the
  // window's events do.
  std::optional<QueuedInput> Take();

 private:
  std::deque<QueuedInput> queue_;
  int requests_ = kRequestsPerInput;  // since the last event went out
  double sent_at_ = -kInputSpacingMs;
};

}  // namespace kelmor::web
