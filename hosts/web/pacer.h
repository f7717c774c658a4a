// How a host in the page shares the browser's one thread with the program's
// polling loop: the program polls until it has settled (its screen the same
// at two looks kSettleRequests requests apart, with no input waiting for it)
// or for a short slice at most; then a finished frame, if the canvas does not
// show it yet, is put out, and the browser has its turn.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/web/canvas_view.h"
#include "platform/host.h"

namespace kelmor::web {

// The program polls this long at most between two turns of the browser.
inline constexpr double kSliceMs = 0.5;
// Requests between two looks at the screen: a few passes of the main loop.
inline constexpr int kSettleRequests = 64;

// Milliseconds on the page's clock.
double PageClock();

class Pacer {
 public:
  explicit Pacer(CanvasView& view) : view_(view) {}

  void Attach(const platform::FrameSource& source) { source_ = &source; }
  // Called at every request of the program, at `now` on the page's clock
  // (`input_waits`: input is queued or due for it): true when the browser is
  // to have its turn now, because the program has settled or its slice is
  // over.
  bool TurnDue(bool input_waits, double now);
  // True when the program's screen stood still over its last
  // kSettleRequests requests without input, with the frame fit to show:
  // until new input it only repeats itself.
  bool settled() const { return settled_; }
  // Puts out the screen with the arrow at `pointer` when it has changed and
  // is fit to show; a key poll shows it as it stands (the program waits for
  // a key only once its picture is drawn). True when the canvas is now up to
  // date.
  bool ShowIfDue(bool key_poll, const platform::PointerState& pointer);
  // Shows the screen as it stands now.
  void ShowNow(const platform::PointerState& pointer);
  // Gives the browser its turn until its next animation frame.
  void YieldFrame();
  // Gives the browser its turn until an input event or `ms` milliseconds.
  void YieldUntilInput(double ms);
  // Gives the browser its turn for `ms` milliseconds.
  void Sleep(double ms);

  CanvasView& view() { return view_; }

 private:
  // True when the screen is as at the last look; it is remembered for the
  // next.
  bool LookAgain();
  void TurnBegins();

  CanvasView& view_;
  const platform::FrameSource* source_ = nullptr;
  double slice_start_ = 0;
  int quiet_requests_ = 0;  // since input last waited or the last look
  bool settled_ = false;
  bool looked_ = false;  // `seen_` holds the screen of a look
  bool seen_shown_ = false;  // and the canvas shows that screen
  platform::ScreenMode seen_mode_ = platform::ScreenMode::kText;
  std::vector<std::uint8_t> seen_;
};

}  // namespace kelmor::web
