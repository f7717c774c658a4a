// Slices, frames and the browser's turns.
#include "hosts/web/pacer.h"

#include <emscripten/emscripten.h>

#include "hosts/web/page_calls.h"

namespace kelmor::web {

double PageClock() { return emscripten_get_now(); }

bool Pacer::ShowIfDue(bool key_poll, const platform::PointerState& pointer) {
  if (!source_) return true;
  const std::optional<shared::CursorSpot> cursor = CursorFor(*source_, pointer);
  if (!view_.Outstanding(source_->screen(), cursor)) return true;
  if (!key_poll && !source_->frame_complete()) return false;
  view_.Show(source_->screen(), cursor);
  return true;
}

void Pacer::ShowNow(const platform::PointerState& pointer) {
  if (source_) view_.Show(source_->screen(), CursorFor(*source_, pointer));
}

void Pacer::YieldFrame() {
  kelmor_wait_frame();
  slice_start_ = PageClock();
}

void Pacer::YieldUntilInput(double ms) {
  kelmor_wait_input(ms);
  slice_start_ = PageClock();
}

void Pacer::Sleep(double ms) {
  kelmor_sleep(ms);
  slice_start_ = PageClock();
}

}  // namespace kelmor::web
