// Which frames a time-lapse of a session shows and what each holds: the
// screen as presented (the arrow drawn in), looked at once every hundredth of
// a second of the animation, frames closer than the shortest delay merged
// (the later state kept), each frame only the rectangle that changed,
// enlarged with crisp pixels. Plain data, no host: the desktop's GIF and the
// page's take their frames from here.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "hosts/shared/frame.h"
#include "hosts/shared/script.h"
#include "platform/screen.h"

namespace kelmor::shared {

// Delays are in hundredths of a second, as a GIF counts them.
inline constexpr int kShortestDelay = 2;  // the shortest that viewers honour
inline constexpr int kFinalHold = 150;    // the finished picture stays up
inline constexpr int kLongestDelay = 65535;
// One hundredth of a second of the session, in script ticks.
inline constexpr Ticks kTicksPerDelay = 10 * kTicksPerMs;

// How the time-lapse is drawn: `speed` times faster than the session, each
// graphics-screen pixel `pixel_width` x `pixel_height` pixels.
struct TimelapseLook {
  int speed = 1;
  int pixel_width = 1;
  int pixel_height = 1;
  int width() const { return platform::kScreenWidth * pixel_width; }
  int height() const { return platform::kScreenHeight * pixel_height; }
};

// Each pixel `scale` x `scale`, or with `four_by_three` 5 x 6 times `scale`
// (the 4:3 picture: 1600 x 1200 at scale 1).
TimelapseLook LookFor(int speed, int scale, bool four_by_three);

// The colour numbers the screen shows: 320 or 640 (the text screen) wide,
// 200 high, the arrow drawn in.
struct ShownScreen {
  int width = 0;  // 0: nothing shown yet
  std::vector<std::uint8_t> pixels;
  friend bool operator==(const ShownScreen&, const ShownScreen&) = default;
};

// Fills `out` with `screen`'s pixels and the arrow at `cursor`, if any.
void CaptureShown(const platform::Screen& screen,
                  std::optional<CursorSpot> cursor, ShownScreen& out);

// One frame of the animation: a rectangle in the time-lapse's pixels, drawn
// over the frames before it, shown for `delay` hundredths of a second.
struct TimelapseFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width x height colour numbers
  int delay = 0;
};

using FrameSink = std::function<void(const TimelapseFrame&)>;

// Turns the screens shown at session times into frames, given to the sink
// once their delay is known. Keeps two screens and a rectangle, whatever the
// session's length.
class FrameSelector {
 public:
  FrameSelector(TimelapseLook look, FrameSink sink);

  const TimelapseLook& look() const { return look_; }
  // Session ticks between two looks at the screen: one hundredth of a second
  // of the animation.
  Ticks SampleTicks() const { return kTicksPerDelay * look_.speed; }
  // The screen as shown at session time `ticks`; times never decrease. The
  // animation starts at session time 0 with the first screen offered.
  void Offer(Ticks ticks, const ShownScreen& shown);
  // The session is over: the last frame goes out, held kFinalHold.
  void Finish();

 private:
  struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return left >= right || top >= bottom; }
  };
  void Commit();
  Rect Changed() const;
  Rect ChangedAcross() const;
  Rect Enlarged(const Rect& rect, int width) const;
  void Emit(const Rect& rect, Ticks delay);

  TimelapseLook look_;
  FrameSink sink_;
  ShownScreen shown_;    // what the frames given out and the held one show
  ShownScreen pending_;  // the newest screen, not yet a frame
  Ticks pending_slot_ = 0;
  bool started_ = false;
  std::optional<Rect> held_;  // the last frame, waiting for its delay
  Ticks held_slot_ = 0;
};

}  // namespace kelmor::shared
