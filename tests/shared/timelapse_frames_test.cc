// The time-lapse's frames: which screens become frames, their delays and
// rectangles, the enlargement, the arrow.
#include "hosts/shared/timelapse_frames.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelmor::shared {
namespace {

constexpr Ticks kCs = kTicksPerDelay;  // one hundredth of a second

ShownScreen Graphics(std::uint8_t fill = 0) {
  return {platform::kScreenWidth,
          std::vector<std::uint8_t>(
              platform::kScreenWidth * platform::kScreenHeight, fill)};
}

ShownScreen With(ShownScreen screen, int x, int y, std::uint8_t color) {
  screen.pixels[y * screen.width + x] = color;
  return screen;
}

struct Recorded {
  std::vector<TimelapseFrame> frames;
  FrameSink Sink() {
    return [this](const TimelapseFrame& frame) { frames.push_back(frame); };
  }
};

TEST(FrameSelector, AScreenThatNeverChangesIsOneFrameHeld) {
  Recorded out;
  FrameSelector selector({}, out.Sink());
  for (Ticks t = 0; t < 500 * kCs; t += kCs) selector.Offer(t, Graphics(3));
  selector.Finish();
  ASSERT_EQ(out.frames.size(), 1u);
  const TimelapseFrame& frame = out.frames[0];
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.top, 0);
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(frame.height, 200);
  EXPECT_EQ(frame.delay, kFinalHold);
  EXPECT_EQ(frame.pixels, Graphics(3).pixels);
}

// Delays come from the session's clock divided by the speed; the animation
// starts at session time 0 whenever the first screen comes.
TEST(FrameSelector, DelaysFromTheSessionClockAndTheSpeed) {
  struct Case {
    int speed;
    Ticks first, second, third;  // session times of three screens
    std::vector<int> delays;
  };
  for (const Case& c : {
           Case{1, 0, 30 * kCs, 100 * kCs, {30, 70, kFinalHold}},
           Case{1, 5 * kCs, 30 * kCs + 99, 100 * kCs, {30, 70, kFinalHold}},
           Case{4, 0, 120 * kCs, 400 * kCs, {30, 70, kFinalHold}},
           Case{10, 0, 25 * kCs, 1000 * kCs, {2, 98, kFinalHold}},
       }) {
    Recorded out;
    FrameSelector selector({c.speed, 1, 1}, out.Sink());
    selector.Offer(c.first, Graphics(0));
    selector.Offer(c.second, Graphics(1));
    selector.Offer(c.third, Graphics(2));
    selector.Finish();
    std::vector<int> delays;
    for (const TimelapseFrame& frame : out.frames)
      delays.push_back(frame.delay);
    EXPECT_EQ(delays, c.delays) << "speed " << c.speed << " at " << c.second;
  }
}

// Screens less than 2/100 s of animation after the frame's start merge into
// it, the latest kept; the first one after that starts the next frame.
TEST(FrameSelector, CloseScreensMergeKeepingTheLast) {
  Recorded out;
  FrameSelector selector({}, out.Sink());
  selector.Offer(0, Graphics(0));
  selector.Offer(10 * kCs, Graphics(1));
  selector.Offer(11 * kCs, Graphics(2));
  selector.Offer(11 * kCs + 99, Graphics(3));
  selector.Offer(12 * kCs, Graphics(4));
  selector.Finish();
  ASSERT_EQ(out.frames.size(), 3u);
  EXPECT_EQ(out.frames[0].delay, 10);
  EXPECT_EQ(out.frames[1].pixels[0], 3);
  EXPECT_EQ(out.frames[1].delay, 2);
  EXPECT_EQ(out.frames[2].pixels[0], 4);
}

// A merge that comes back to the screen already shown makes no frame: the
// frame before it lasts on.
TEST(FrameSelector, AChangeUndoneWithinAFrameAddsNothing) {
  Recorded out;
  FrameSelector selector({}, out.Sink());
  selector.Offer(0, Graphics(0));
  selector.Offer(10 * kCs, With(Graphics(0), 5, 5, 9));
  selector.Offer(11 * kCs, Graphics(0));
  selector.Offer(40 * kCs, With(Graphics(0), 7, 8, 9));
  selector.Finish();
  ASSERT_EQ(out.frames.size(), 2u);
  EXPECT_EQ(out.frames[0].delay, 40);
  EXPECT_EQ(out.frames[1].left, 7);
  EXPECT_EQ(out.frames[1].top, 8);
  EXPECT_EQ(out.frames[1].width, 1);
  EXPECT_EQ(out.frames[1].height, 1);
}

// Each frame is the bounding rectangle of what changed, enlarged; the 4:3
// look makes each pixel 5 x 6.
TEST(FrameSelector, ChangedRectangleEnlarged) {
  struct Case {
    TimelapseLook look;
    int left, top, width, height;
  };
  for (const Case& c : {
           Case{{1, 1, 1}, 10, 20, 21, 6},
           Case{{1, 2, 2}, 20, 40, 42, 12},
           Case{LookFor(1, 1, true), 50, 120, 105, 36},
           Case{LookFor(1, 2, true), 100, 240, 210, 72},
       }) {
    Recorded out;
    FrameSelector selector(c.look, out.Sink());
    selector.Offer(0, Graphics(0));
    selector.Offer(10 * kCs, With(With(Graphics(0), 10, 20, 7), 30, 25, 8));
    selector.Finish();
    ASSERT_EQ(out.frames.size(), 2u);
    const TimelapseFrame& frame = out.frames[1];
    EXPECT_EQ(frame.left, c.left);
    EXPECT_EQ(frame.top, c.top);
    EXPECT_EQ(frame.width, c.width);
    EXPECT_EQ(frame.height, c.height);
    ASSERT_EQ(frame.pixels.size(),
              static_cast<std::size_t>(frame.width * frame.height));
    EXPECT_EQ(frame.pixels.front(), 7);
    EXPECT_EQ(frame.pixels.back(), 8);
    EXPECT_EQ(out.frames[0].width, c.look.width());
    EXPECT_EQ(out.frames[0].height, c.look.height());
  }
}

// The text screen is 640 wide: at an even pixel width each of its pixels
// is half a graphics pixel; at an odd one a column shows the nearest.
TEST(FrameSelector, TextScreenColumns) {
  ShownScreen text{platform::kTextScreenWidth,
                   std::vector<std::uint8_t>(platform::kTextScreenWidth *
                                             platform::kScreenHeight)};
  for (int x = 0; x < text.width; ++x) text.pixels[x] = x % 7;
  struct Case {
    int scale;
    std::vector<std::uint8_t> first_row;
  };
  for (const Case& c : {
           Case{1, {0, 2, 4, 6, 1}},
           Case{2, {0, 1, 2, 3, 4}},
       }) {
    Recorded out;
    FrameSelector selector(LookFor(1, c.scale, false), out.Sink());
    selector.Offer(0, text);
    selector.Finish();
    ASSERT_EQ(out.frames.size(), 1u);
    EXPECT_EQ(out.frames[0].width, 320 * c.scale);
    const std::vector<std::uint8_t> row(out.frames[0].pixels.begin(),
                                        out.frames[0].pixels.begin() + 5);
    EXPECT_EQ(row, c.first_row) << "scale " << c.scale;
  }
}

// From the text screen to the graphics screen only what looks different is
// a frame's rectangle.
TEST(FrameSelector, ScreenChangeComparesWhatIsShown) {
  ShownScreen text{platform::kTextScreenWidth,
                   std::vector<std::uint8_t>(platform::kTextScreenWidth *
                                             platform::kScreenHeight)};
  text.pixels[3 * text.width + 100] = 15;
  Recorded out;
  FrameSelector selector({1, 2, 2}, out.Sink());
  selector.Offer(0, text);
  selector.Offer(10 * kCs, With(Graphics(0), 60, 150, 4));
  selector.Finish();
  ASSERT_EQ(out.frames.size(), 2u);
  const TimelapseFrame& frame = out.frames[1];
  EXPECT_EQ(frame.left, 100);
  EXPECT_EQ(frame.top, 6);
  EXPECT_EQ(frame.width, 22);
  EXPECT_EQ(frame.height, 296);
}

TEST(FrameSelector, APauseLongerThanAGifDelayIsHeldInParts) {
  Recorded out;
  FrameSelector selector({}, out.Sink());
  selector.Offer(0, Graphics(0));
  selector.Offer(Ticks{150000} * kCs, Graphics(1));
  selector.Finish();
  ASSERT_EQ(out.frames.size(), 4u);
  EXPECT_EQ(out.frames[0].delay, kLongestDelay);
  EXPECT_EQ(out.frames[1].delay, kLongestDelay);
  EXPECT_EQ(out.frames[1].width * out.frames[1].height, 1);
  EXPECT_EQ(out.frames[2].delay, 150000 - 2 * kLongestDelay);
  EXPECT_EQ(out.frames[3].pixels[0], 1);
}

TEST(CaptureShown, ArrowInDisplayColorNumbers) {
  auto screen = std::make_unique<platform::Screen>();
  screen->mode = platform::ScreenMode::kGraphics;
  screen->graphics.fill(40);
  ShownScreen shown;
  CaptureShown(*screen, CursorSpot{100, 50}, shown);
  ASSERT_EQ(shown.width, 320);
  EXPECT_EQ(shown.pixels[50 * 320 + 100], 15);  // the white tip
  EXPECT_EQ(shown.pixels[49 * 320 + 99], 0);    // the outline's corner
  EXPECT_EQ(shown.pixels[49 * 320 + 101], 40);  // beside the arrow
  CaptureShown(*screen, std::nullopt, shown);
  EXPECT_EQ(shown.pixels[50 * 320 + 100], 40);
}

}  // namespace
}  // namespace kelmor::shared
