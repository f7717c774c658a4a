// The program's view of the pointer.
#include "hosts/shared/pointer_tracker.h"

#include <algorithm>

namespace kelmor::shared {
namespace {

// Queues window events as full pointer states and shows them in order once due. Move and Button
// add to the queue, and Update applies what has come due, stamping presses and releases with the
// time they are shown. Those stamps in turn decide when the next state is due.
int Index(int bit) { return bit == 1 ? 0 : bit == 2 ? 1 : 2; }

}  // namespace

void PointerTracker::Move(int x, int y, double ms) {
  // Builds on the newest queued state, so a move behind a held-back release keeps the button up.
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
  while (!held_.empty() && ms >= due()) {
    const Event event = held_.front();
    held_.pop_front();
    Apply(event, ms);
  }
}

double PointerTracker::due() const {
  double due = released_at_ + kShortestPress;
  // Only a release waits for its press: one shown at 100 ms and released at 110 stays down until
  // an Update at 130 or later.
  const int released = state_.buttons & ~held_.front().buttons;
  for (int bit = 1; bit <= 4; bit <<= 1) {
    if (released & bit) {
      due = std::max(due, pressed_at_[Index(bit)] + kShortestPress);
    }
  }
  return due;
}

void PointerTracker::Apply(const Event& event, double ms) {
  const platform::PointerState before = state_;
  state_ = platform::PointerState{event.x, event.y, event.buttons};
  for (int bit = 1; bit <= 4; bit <<= 1) {
    if ((state_.buttons & bit) && !(before.buttons & bit)) {
      pressed_at_[Index(bit)] = ms;
    }
  }
  if (before.buttons & ~state_.buttons) released_at_ = ms;
  if (listener_ && (state_.x != before.x || state_.y != before.y ||
                    state_.buttons != before.buttons)) {
    listener_(ms, before, state_);
  }
}

}  // namespace kelmor::shared
