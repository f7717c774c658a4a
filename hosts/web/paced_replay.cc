// Replay at the script's pace.
#include "hosts/web/paced_replay.h"

#include <algorithm>
#include <cstdlib>

#include "hosts/web/page_calls.h"
#include "hosts/web/timelapse_page.h"

namespace kelmor::web {
namespace {

// The page waits for the script once it is this far ahead.
constexpr double kAheadMs = 1;
constexpr double kLongestSleep = 16;
// Behind the script, the program runs this long between two frames of the
// browser, so that it catches up (one request is 0.01 ms of the script's
// clock, far less of the page's).
constexpr double kCatchUpMs = 12;

}  // namespace

void PacedReplay::Attach(const platform::FrameSource& source) {
  script_.Attach(source);
  pacer_.Attach(source);
}

platform::PointerState PacedReplay::ReadPointer() {
  pointer_ = script_.ReadPointer();
  Pace(false);
  return pointer_;
}

std::string PacedReplay::PollKey() {
  std::string key = script_.PollKey();
  Pace(true);
  return key;
}

void PacedReplay::Wait(double ms) {
  script_.Wait(ms);
  Pace(false);
}

// A replay's files are its own: of the toolbar's requests only the
// time-lapse of the script is carried out.
void PacedReplay::ServeRequests() {
  while (char* request = kelmor_take_request()) {
    ServeTimelapseRequest(request);
    std::free(request);
  }
}

void PacedReplay::Pace(bool key_poll) {
  const double now = PageClock();
  double ahead = script_.Now() - (now - start_);
  if (ahead < kAheadMs) {
    if (now - yielded_at_ < kCatchUpMs) return;
    ServeRequests();
    pacer_.ShowIfDue(key_poll, pointer_);
    pacer_.YieldFrame();
    yielded_at_ = PageClock();
    return;
  }
  ServeRequests();
  pacer_.ShowIfDue(key_poll, pointer_);
  while (ahead >= kAheadMs) {
    pacer_.Sleep(std::min(ahead, kLongestSleep));
    ahead = script_.Now() - (PageClock() - start_);
  }
  yielded_at_ = PageClock();
}

}  // namespace kelmor::web
