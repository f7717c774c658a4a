// Slices, frames and the browser's turns.
#include "hosts/web/pacer.h"

#include <emscripten/emscripten.h>

#include "hosts/web/page_calls.h"
#include "hosts/web/screen_change.h"

namespace kelmor::web {

// Decides at each request of the program whether the browser's turn has come, and when the screen
// goes to the canvas. TurnDue watches the time and, through LookAgain, whether the screen has
// stopped changing; ShowIfDue draws what is new. Each way of yielding ends in TurnBegins, which
// opens a new slice.
double PageClock() { return emscripten_get_now(); }

bool Pacer::TurnDue(bool input_waits, double now) {
  if (input_waits) {
    quiet_requests_ = 0;
  } else if (source_ && ++quiet_requests_ >= kSettleRequests) {
    quiet_requests_ = 0;
    // LookAgain runs first so that the screen is remembered even when its frame is unfinished; the
    // very first look never matches.
    settled_ = LookAgain() && source_->frame_complete();
  }
  return settled_ || now - slice_start_ >= kSliceMs;
}

bool Pacer::LookAgain() {
  const platform::Screen& screen = source_->screen();
  const std::size_t size =
      static_cast<std::size_t>(screen.pixel_width()) * platform::kScreenHeight;
  // seen_ is read only once a look has filled it in the same mode.
  const bool same = looked_ && screen.mode == seen_mode_ &&
                    SameBytes(screen.pixels(), seen_.data(), size);
  if (!same) {
    seen_.assign(screen.pixels(), screen.pixels() + size);
    seen_mode_ = screen.mode;
    looked_ = true;
    seen_shown_ = false;
  }
  return same;
}

bool Pacer::ShowIfDue(bool key_poll, const platform::PointerState& pointer) {
  if (!source_) return true;
  const std::optional<shared::CursorSpot> cursor = CursorFor(*source_, pointer);
  if (!view_.Outstanding(source_->screen(), cursor)) return true;
  if (!key_poll && !source_->frame_complete()) return false;
  // Settled, the screen is the last look's; when the canvas shows that, only
  // the arrow can have moved.
  view_.Show(source_->screen(), cursor, settled_ && seen_shown_);
  seen_shown_ = settled_;
  return true;
}

void Pacer::ShowNow(const platform::PointerState& pointer) {
  if (!source_) return;
  view_.Show(source_->screen(), CursorFor(*source_, pointer));
  seen_shown_ = false;
}

void Pacer::TurnBegins() {
  // Read after the browser's turn, so the time that took does not shorten the slice.
  slice_start_ = PageClock();
  quiet_requests_ = 0;
  settled_ = false;
}

void Pacer::YieldFrame() {
  kelmor_wait_frame();
  TurnBegins();
}

void Pacer::YieldUntilInput(double ms) {
  kelmor_wait_input(ms);
  TurnBegins();
}

void Pacer::Sleep(double ms) {
  kelmor_sleep(ms);
  TurnBegins();
}

}  // namespace kelmor::web
