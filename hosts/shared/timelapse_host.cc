// Looking at the screen for a time-lapse while another host runs the session.
#include "hosts/shared/timelapse_host.h"

#include <cmath>

#include "hosts/shared/clock.h"

namespace kelmor::shared {

void TimelapseHost::Attach(const platform::FrameSource& source) {
  source_ = &source;
  inner_.Attach(source);
}

platform::PointerState TimelapseHost::ReadPointer() {
  const Ticks at = Clock();
  try {
    pointer_ = inner_.ReadPointer();
  } catch (const platform::QuitRequested&) {
    Look(at, false, true);
    throw;
  }
  Look(at, false, false);
  return pointer_;
}

std::string TimelapseHost::PollKey() {
  const Ticks at = Clock();
  std::string key;
  try {
    key = inner_.PollKey();
  } catch (const platform::QuitRequested&) {
    Look(at, true, true);
    throw;
  }
  Look(at, true, false);
  return key;
}

// The screen stays as it is for the whole wait: when the wait reaches the
// next look, it is taken now.
void TimelapseHost::Wait(double ms) {
  const Ticks at = Clock();
  Look(at, false, at + WaitTicks(ms) >= next_look_);
  inner_.Wait(ms);
}

void TimelapseHost::Present() {
  Look(Clock(), true, false);
  inner_.Present();
}

Ticks TimelapseHost::Clock() {
  return std::llround(inner_.Now() * kTicksPerMs);
}

// A key poll or a Present shows the screen as it stands, as the window does:
// the program waits for a key only once its picture is drawn.
void TimelapseHost::Look(Ticks at, bool as_it_stands, bool now) {
  if (!source_ || (!now && at < next_look_)) return;
  if (!as_it_stands && !source_->frame_complete()) return;
  std::optional<CursorSpot> cursor;
  if (source_->cursor_shown()) cursor = CursorSpotFor(pointer_);
  CaptureShown(source_->screen(), cursor, shown_);
  frames_.Offer(at, shown_);
  const Ticks step = frames_.SampleTicks();
  next_look_ = (at / step + 1) * step;
}

}  // namespace kelmor::shared
