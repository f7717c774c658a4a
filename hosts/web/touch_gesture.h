// Touches on the picture as the pointer the program sees: one finger is the
// left button (the right one while the page's toggle is on), a quick tap
// with two fingers is a right click, and a quick one-finger tap is a click
// (a key while the program waits for one: the host decides). Plain logic, no
// browser.
#pragma once

#include <functional>
#include <optional>

namespace kelmor::web {

// A press waits this long (or for the finger to move this far, in driver
// units) before it counts, so that a second finger can still make the touch
// a two-finger tap.
inline constexpr double kTouchSettle = 80;
inline constexpr int kTouchSlop = 8;
// Two fingers down and up within this long are a right click.
inline constexpr double kTwoFingerTap = 350;

class TouchGesture {
 public:
  struct Output {
    std::function<void(int x, int y)> move;  // the pointer moves
    std::function<void(int bit, bool down)> button;
    std::function<void(int bit)> tap;  // a press and release at once
  };

  explicit TouchGesture(Output output) : out_(std::move(output)) {}

  // The button a finger gives: 1 left, or 2 right.
  void set_finger_button(int bit) { finger_bit_ = bit; }

  // Finger events in driver units, at time `ms`.
  void Down(int id, int x, int y, double ms);
  void Move(int id, int x, int y, double ms);
  void Up(int id, double ms);
  void Cancel(double ms);
  // Lets a waiting press count once it has waited long enough.
  void Update(double ms);
  // True while a press waits to count.
  bool waiting() const { return pending_; }

 private:
  void Press();
  void Finish();

  Output out_;
  int finger_bit_ = 1;
  std::optional<int> primary_;  // the finger that moves the pointer
  int fingers_ = 0;
  int start_x_ = 0;
  int start_y_ = 0;
  double start_ms_ = 0;
  bool pending_ = false;  // down, not yet pressed
  bool pressed_ = false;  // the finger's button is down
  bool two_fingers_ = false;
};

}  // namespace kelmor::web
