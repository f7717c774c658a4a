// Touches as the pointer the program sees.
#include "hosts/web/touch_gesture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelmor::web {
namespace {

// The gesture's output as lines: "move X Y", "down B", "up B", "tap B".
class TouchGestureTest : public testing::Test {
 protected:
  // The callbacks write to log_, which is constructed after gesture_, so they may run only once
  // both members exist.
  TouchGesture gesture_{{
      [this](int x, int y) {
        log_.push_back("move " + std::to_string(x) + " " + std::to_string(y));
      },
      [this](int bit, bool down) {
        // Bit 1 is the left button and bit 2 the right.
        log_.push_back((down ? "down " : "up ") + std::to_string(bit));
      },
      [this](int bit) { log_.push_back("tap " + std::to_string(bit)); },
  }};
  std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

// Touching down only moves the pointer; the press waits until the finger's intent is clear. Once
// the finger passes the slop, "down 1" comes before the new position, so the stroke starts at 200
// 50, where the finger landed.
TEST_F(TouchGestureTest, OneFingerDrawsWithTheLeftButton) {
  gesture_.Down(1, 200, 50, 0);
  gesture_.Move(1, 230, 60, 20);  // beyond the slop: the press counts
  gesture_.Move(1, 240, 70, 30);
  gesture_.Up(1, 40);
  EXPECT_EQ(log_, (Log{"move 200 50", "down 1", "move 230 60", "move 240 70",
                       "up 1"}));
}

TEST_F(TouchGestureTest, AFingerHeldStillPressesOnceSettled) {
  gesture_.Down(1, 200, 50, 0);
  // Update lets time pass without a touch event. One unit before kTouchSettle nothing is pressed;
  // at exactly kTouchSettle the button goes down.
  gesture_.Update(kTouchSettle - 1);
  EXPECT_EQ(log_, (Log{"move 200 50"}));
  gesture_.Update(kTouchSettle);
  gesture_.Move(1, 201, 50, kTouchSettle + 5);
  gesture_.Up(1, kTouchSettle + 10);
  EXPECT_EQ(log_, (Log{"move 200 50", "down 1", "move 201 50", "up 1"}));
}

TEST_F(TouchGestureTest, AQuickTapIsAClick) {
  gesture_.Down(1, 100, 20, 0);
  gesture_.Move(1, 102, 21, 10);  // within the slop
  gesture_.Up(1, 30);
  // Small moves still carry the pointer along, so the click lands at 102 21, where the finger
  // lifted.
  EXPECT_EQ(log_, (Log{"move 100 20", "move 102 21", "tap 1"}));
}

TEST_F(TouchGestureTest, TwoFingerTapIsARightClick) {
  gesture_.Down(1, 100, 20, 0);
  gesture_.Down(2, 140, 30, 30);
  gesture_.Move(1, 130, 40, 50);  // ignored: the touch is a two-finger tap
  gesture_.Up(2, 120);
  gesture_.Up(1, 150);
  EXPECT_EQ(log_, (Log{"move 100 20", "tap 2"}));
}

TEST_F(TouchGestureTest, SlowTwoFingersGiveNothing) {
  gesture_.Down(1, 100, 20, 0);
  gesture_.Down(2, 140, 30, 30);
  // The limit runs from the first finger, at 0. Counted from the second, at 30, these lifts would
  // fall 29 and 28 units inside it and give a right click.
  gesture_.Up(1, kTwoFingerTap + 1);
  gesture_.Up(2, kTwoFingerTap + 2);
  EXPECT_EQ(log_, (Log{"move 100 20"}));
}

// Once the button is down the touch belongs to finger 1: lifting finger 2 must not release it.
TEST_F(TouchGestureTest, ASecondFingerWhileDrawingChangesNothing) {
  gesture_.Down(1, 100, 20, 0);
  gesture_.Update(kTouchSettle);
  gesture_.Down(2, 140, 30, 100);
  gesture_.Up(2, 120);
  gesture_.Move(1, 110, 20, 130);
  gesture_.Up(1, 140);
  EXPECT_EQ(log_, (Log{"move 100 20", "down 1", "move 110 20", "up 1"}));
}

TEST_F(TouchGestureTest, TheToggleMakesFingersTheRightButton) {
  gesture_.set_finger_button(2);
  gesture_.Down(1, 100, 20, 0);
  gesture_.Move(1, 150, 20, 10);
  // Cancelling releases a held button, so the program is not left with it pressed.
  gesture_.Cancel(20);
  EXPECT_EQ(log_, (Log{"move 100 20", "down 2", "move 150 20", "up 2"}));
}

}  // namespace
}  // namespace kelmor::web
