// How a host in the page shares the browser's one thread with the program's
// polling loop: the program polls freely for a short slice; then a finished
// frame, if the canvas does not show it yet, is put out, and the browser has
// its turn until its next animation frame.
#pragma once

#include "hosts/web/canvas_view.h"
#include "platform/host.h"

namespace kelmor::web {

// The program polls this long between two turns of the browser.
inline constexpr double kSliceMs = 0.5;

// Milliseconds on the page's clock.
double PageClock();

class Pacer {
 public:
  explicit Pacer(CanvasView& view) : view_(view) {}

  void Attach(const platform::FrameSource& source) { source_ = &source; }
  bool SliceOver() const { return PageClock() - slice_start_ >= kSliceMs; }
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
  CanvasView& view_;
  const platform::FrameSource* source_ = nullptr;
  double slice_start_ = 0;
};

}  // namespace kelmor::web
