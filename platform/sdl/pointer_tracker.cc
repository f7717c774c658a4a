// The program's view of the pointer.
#include "platform/sdl/pointer_tracker.h"

namespace kelmor::platform::sdl {
namespace {

// Queues window events as full pointer states and shows them in order, once each changing button
// has kept its last state long enough. Move and Button append and then run Update, which hands due
// states to Apply. A waiting state blocks those behind it, so Update has to be called again later
// while any are held.
int Index(int bit) { return bit == 1 ? 0 : bit == 2 ? 1 : 2; }

}  // namespace

void PointerTracker::Move(int x, int y, double ms) {
  // Builds on the newest queued state, not the visible one, so that a move keeps a button change
  // still waiting.
  const int buttons = held_.empty() ? state_.buttons : held_.back().buttons;
  held_.push_back({x, y, buttons});
  Update(ms);
}

void PointerTracker::Button(int bit, bool down, double ms) {
  Event event =
      held_.empty() ? Event{state_.x, state_.y, state_.buttons} : held_.back();
  event.buttons = down ? event.buttons | bit : event.buttons & ~bit;
  held_.push_back(event);
  Update(ms);
}

void PointerTracker::Update(double ms) {
  while (!held_.empty()) {
    const Event& next = held_.front();
    const int released = state_.buttons & ~next.buttons;
    const int pressed = next.buttons & ~state_.buttons;
    for (int bit = 1; bit <= 4; bit <<= 1) {
      // A button pressed at 100 ms cannot show its release before 130.
      if ((released & bit) && ms < pressed_at_[Index(bit)] + kShortestPress) {
        return;
      }
      if ((pressed & bit) && ms < released_at_[Index(bit)] + kShortestPress) {
        return;
      }
    }
    // Copied because pop_front destroys what `next` refers to.
    const Event event = next;
    held_.pop_front();
    Apply(event, ms);
  }
}

void PointerTracker::Apply(const Event& event, double ms) {
  const PointerState before = state_;
  state_ = PointerState{event.x, event.y, event.buttons};
  for (int bit = 1; bit <= 4; bit <<= 1) {
    if ((state_.buttons & bit) && !(before.buttons & bit)) {
      pressed_at_[Index(bit)] = ms;
    }
    if (!(state_.buttons & bit) && (before.buttons & bit)) {
      released_at_[Index(bit)] = ms;
    }
  }
  if (listener_ && (state_.x != before.x || state_.y != before.y ||
                    state_.buttons != before.buttons)) {
    listener_(ms, before, state_);
  }
}

}  // namespace kelmor::platform::sdl
