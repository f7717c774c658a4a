// The pointer as the program sees it: window events applied in order, except
// that a button released very soon after its press stays down a little
// longer, and one pressed again very soon after its release stays up a
// little longer (what follows waits behind either), so that neither a press
// nor a release is missed between two status requests. Plain logic, no
// window system.
#pragma once

#include <deque>
#include <functional>

#include "platform/host.h"

namespace kelmor::platform::sdl {

// The shortest time a press is reported, in milliseconds.
inline constexpr double kShortestPress = 30;

class PointerTracker {
 public:
  // Told of every change the program can see, when it happens.
  using Listener = std::function<void(double ms, const PointerState& before,
                                      const PointerState& after)>;

  explicit PointerTracker(PointerState start) : state_(start) {}
  void set_listener(Listener listener) { listener_ = std::move(listener); }

  // Window events at time `ms`: the pointer moves to driver position (x, y);
  // button `bit` (1 left, 2 right, 4 middle) goes down or up.
  void Move(int x, int y, double ms);
  void Button(int bit, bool down, double ms);
  // Applies the held-back events that are due by `ms`.
  void Update(double ms);

  const PointerState& state() const { return state_; }
  bool holding() const { return !held_.empty(); }

 private:
  struct Event {
    int x = 0;
    int y = 0;
    int buttons = 0;
  };
  void Apply(const Event& event, double ms);

  PointerState state_;
  std::deque<Event> held_;  // full states to show, in order
  double pressed_at_[3] = {};
  double released_at_[3] = {-kShortestPress, -kShortestPress, -kShortestPress};
  Listener listener_;
};

}  // namespace kelmor::platform::sdl
