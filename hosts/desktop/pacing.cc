// The desktop host's request pacing.
#include "hosts/desktop/pacing.h"

#include <algorithm>
#include <cmath>

namespace kelmor::desktop {
namespace {

// Decides from the program's clock and its pointer and key state whether a request may sleep, and
// from the frame's timing for how long. HandOver stamps last_seen_ when the program gets something
// new; Settled measures from that stamp, FrameReady builds on Settled and MaySleep on FrameReady.
bool SamePointer(const platform::PointerState& a,
                 const platform::PointerState& b) {
  return a.x == b.x && a.y == b.y && a.buttons == b.buttons;
}

}  // namespace

shared::Ticks HeldUntil(const shared::PointerTracker& pointer) {
  if (!pointer.holding()) return 0;
  const double due = pointer.due();
  auto ms = [](shared::Ticks ticks) {
    return static_cast<double>(ticks) / shared::kTicksPerMs;
  };
  // The product may round to either side of the exact tick, so the loops below step to the first
  // tick that converts back to at least due.
  auto ticks = static_cast<shared::Ticks>(std::ceil(due * shared::kTicksPerMs));
  while (ticks > 0 && ms(ticks - 1) >= due) --ticks;
  while (ms(ticks) < due) ++ticks;
  return ticks;
}

bool Pacing::HandOver(shared::Handover& handover,
                      const shared::PointerTracker& pointer) {
  if (!handover.HandOver(pointer.state())) return false;
  last_seen_ = handover.clock();
  return true;
}

bool Pacing::FrameReady(const shared::PointerTracker& pointer,
                        const shared::Handover& handover) const {
  return !handover.keys_incoming() &&
         SamePointer(pointer.state(), handover.pointer()) && Settled(handover);
}

bool Pacing::MaySleep(const shared::PointerTracker& pointer,
                      const shared::Handover& handover, bool key_poll) const {
  return !pointer.holding() && !(key_poll && handover.keys_waiting()) &&
         FrameReady(pointer, handover);
}

double Pacing::SleepLength(const FrameTiming& frame) {
  if (!frame.outstanding) return kLongestSleep;
  if (frame.due_in <= 0) return 0;
  // With due_in 5 and overdue_in 12 the sleep is 12 ms; with overdue_in 0 it is 5.
  return std::min(std::max(frame.due_in, frame.overdue_in), kLongestSleep);
}

SleepPlan Pacing::PlanSleep(const FrameTiming& frame, int buttons) {
  if (buttons == 0 && frame.due_in > 0) {
    return {std::min(frame.due_in, kLongestSleep), false};
  }
  return {SleepLength(frame), true};
}

}  // namespace kelmor::desktop
