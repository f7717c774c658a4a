// Touch gestures.
#include "hosts/web/touch_gesture.h"

#include <cstdlib>

namespace kelmor::web {

// Sorts touches into pointer moves, held buttons and taps. The first finger starts a waiting
// press; Move or Update turns it into a held button, Up into a tap, a second finger into a
// two-finger touch. Finish clears the state.
void TouchGesture::Down(int id, int x, int y, double ms) {
  ++fingers_;
  if (!primary_) {
    primary_ = id;
    start_x_ = x;
    start_y_ = y;
    start_ms_ = ms;
    pending_ = true;
    two_fingers_ = false;
    out_.move(x, y);
    return;
  }
  if (pending_) {
    pending_ = false;
    two_fingers_ = true;
  }
}

void TouchGesture::Move(int id, int x, int y, double ms) {
  if (id != primary_ || two_fingers_) return;
  // The press goes out before the new position, so a drag starts where the pointer last was; 8
  // units still wait, 9 press.
  if (pending_ && (std::abs(x - start_x_) > kTouchSlop ||
                   std::abs(y - start_y_) > kTouchSlop)) {
    Press();
  }
  Update(ms);
  out_.move(x, y);
}

void TouchGesture::Up(int id, double ms) {
  if (fingers_ > 0) --fingers_;
  if (id == primary_ && !two_fingers_) {
    if (pending_) {
      pending_ = false;
      out_.tap(finger_bit_);
    } else if (pressed_) {
      out_.button(finger_bit_, false);
      pressed_ = false;
    }
    primary_.reset();
  }
  if (fingers_ == 0 && two_fingers_) {
    // Timed from the first finger's touch to the last one's lift: 350 ms clicks, 351 does not.
    if (ms - start_ms_ <= kTwoFingerTap) out_.tap(2);
    Finish();
  }
}

void TouchGesture::Cancel(double) {
  if (pressed_) out_.button(finger_bit_, false);
  fingers_ = 0;
  Finish();
}

void TouchGesture::Update(double ms) {
  if (pending_ && ms - start_ms_ >= kTouchSettle) Press();
}

void TouchGesture::Press() {
  pending_ = false;
  pressed_ = true;
  out_.button(finger_bit_, true);
}

void TouchGesture::Finish() {
  primary_.reset();
  pending_ = false;
  pressed_ = false;
  two_fingers_ = false;
}

}  // namespace kelmor::web
