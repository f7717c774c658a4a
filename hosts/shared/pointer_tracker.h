// The pointer as the program sees it: window events applied in order, except
// that a button released very soon after its press stays down a little
// longer, and that after a release the pointer stays put a little while, with
// what follows waiting behind, so that neither a press nor a release is
// missed between two status requests. Plain logic, no window system.
#pragma once

#include <deque>
#include <functional>

#include "platform/host.h"

namespace kelmor::shared {

// The shortest time a press is reported, and the time the pointer stays put
// after a release, in milliseconds.
inline constexpr double kShortestPress = 30;

class PointerTracker {
 public:
  // Told of every change the program can see, when it happens.
  using Listener =
      std::function<void(double ms, const platform::PointerState& before,
                         const platform::PointerState& after)>;

  explicit PointerTracker(platform::PointerState start) : state_(start) {}
  void set_listener(Listener listener) { listener_ = std::move(listener); }

  // Window events at time `ms`: the pointer moves to driver position (x, y);
  // button `bit` (1 left, 2 right, 4 middle) goes down or up.
  void Move(int x, int y, double ms);
  void Button(int bit, bool down, double ms);
  // Applies the held-back events that are due by `ms`.
  void Update(double ms);

  const platform::PointerState& state() const { return state_; }
  // The pointer as the window has it: state() with every held-back event
  // applied.
  platform::PointerState latest() const {
    if (held_.empty()) return state_;
    return {held_.back().x, held_.back().y, held_.back().buttons};
  }
  bool holding() const { return !held_.empty(); }
  // While holding(): the time at which the first held-back event is due.
  double due() const;

 private:
  struct Event {
    int x = 0;
    int y = 0;
    int buttons = 0;
  };
  void Apply(const Event& event, double ms);

  platform::PointerState state_;
  std::deque<Event> held_;  // full states to show, in order
  double pressed_at_[3] = {};
  double released_at_ = -kShortestPress;
  Listener listener_;
};

}  // namespace kelmor::shared
