// Input handed to the program at request boundaries.
#include "hosts/shared/handover.h"

#include <utility>

namespace kelmor::shared {

// Passes the window's pointer and keys on to the program in HandOver, stamping each change with
// the request clock for the recorder, if there is one. Keys wait in incoming_ until then, and in
// keys_ until TakeKey. HandOver must come before Answered, or recorded events would be a tick
// late.
Handover::Handover(platform::PointerState start, Recorder* recorder)
    : pointer_(start), recorder_(recorder) {
  // The replay host's pointer starts at 0 0 with no button down.
  if (recorder_)
    recorder_->Pointer(0, platform::PointerState{-1, -1, 0}, pointer_);
}

bool Handover::HandOver(const platform::PointerState& tracked) {
  const bool moved = tracked.x != pointer_.x || tracked.y != pointer_.y ||
                     tracked.buttons != pointer_.buttons;
  const bool keys = !incoming_.empty();
  if (moved) {
    // Recorded before pointer_ is overwritten, since the recorder needs the old state to find what
    // changed.
    if (recorder_) recorder_->Pointer(clock_.ticks(), pointer_, tracked);
    pointer_ = tracked;
  }
  while (!incoming_.empty()) {
    if (recorder_) recorder_->Key(clock_.ticks(), incoming_.front());
    keys_.push_back(std::move(incoming_.front()));
    incoming_.pop_front();
  }
  return moved || keys;
}

void Handover::Snap(std::string_view file) {
  if (recorder_) recorder_->Snap(clock_.ticks(), file);
}

void Handover::End() {
  if (recorder_) recorder_->End(clock_.ticks());
}

std::string Handover::TakeKey() { return shared::TakeKey(keys_); }

}  // namespace kelmor::shared
