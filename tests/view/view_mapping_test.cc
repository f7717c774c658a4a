// Where the picture sits in windows of many sizes, and which driver position
// each window pixel gives.
#include "platform/view/view_mapping.h"

#include <gtest/gtest.h>

#include <set>

namespace kelmor::platform::view {
namespace {

TEST(FitPicture, LargestCentredRectangleOfThePicturesShape) {
  struct Case {
    int width, height;
    bool four_by_three;
    ViewRect view;
  };
  // The side that limits the picture is kept and the other is rounded to the nearest pixel: 400
  // rows at 4:3 want 533.33 columns and get 533, and 961 rows want 1281.33 and get 1281. The spare
  // space is halved and rounded down, so (640 - 533) / 2 = 53.5 puts the left edge at 53. A 0 x 0
  // window still gives a 1 x 1 view, which keeps its size usable as a divisor.
  for (const Case& c : {
           Case{640, 480, true, {0, 0, 640, 480}},
           Case{640, 400, false, {0, 0, 640, 400}},
           Case{640, 400, true, {53, 0, 533, 400}},
           Case{640, 480, false, {0, 40, 640, 400}},
           Case{1000, 480, true, {180, 0, 640, 480}},
           Case{640, 1000, true, {0, 260, 640, 480}},
           Case{320, 240, true, {0, 0, 320, 240}},
           Case{1920, 1080, true, {240, 0, 1440, 1080}},
           Case{1920, 1080, false, {96, 0, 1728, 1080}},
           Case{1281, 961, true, {0, 0, 1281, 961}},
           Case{1, 1, true, {0, 0, 1, 1}},
           Case{0, 0, false, {0, 0, 1, 1}},
       }) {
    EXPECT_EQ(FitPicture(c.width, c.height, c.four_by_three), c.view)
        << c.width << "x" << c.height << (c.four_by_three ? " 4:3" : "");
  }
}

TEST(WindowToDriver, ScalesAcrossThePictureAndClampsAtItsEdges) {
  struct Case {
    ViewRect view;
    int x, y;
    DriverPoint driver;
  };
  const ViewRect exact{0, 0, 640, 480};
  const ViewRect boxed{180, 0, 640, 480};  // 1000 x 480, 4:3
  // One window pixel is two driver units across here, so the last column, 319, gives 638 and
  // driver x 639 cannot be reached.
  const ViewRect small{0, 0, 320, 200};    // scale 1, square pixels
  const ViewRect small43{0, 0, 320, 240};  // scale 1, 4:3
  const ViewRect large{240, 0, 1440, 1080};
  // The view's origin is subtracted, then the rest is scaled to 640 x 200 and rounded down. In the
  // 480-row view, row 2 gives 2 * 200 / 480 = 0.83, so 0, and row 3 gives 1.25, so 1. In the boxed
  // view, x 820 is 640 past the left edge, one too many, and is held at 639.
  for (const Case& c : {
           Case{exact, 0, 0, {0, 0}},
           Case{exact, 639, 479, {639, 199}},
           Case{exact, 320, 240, {320, 100}},
           Case{exact, 101, 2, {101, 0}},
           Case{exact, 101, 3, {101, 1}},
           Case{exact, -40, -3, {0, 0}},
           Case{exact, 900, 700, {639, 199}},
           Case{boxed, 179, 479, {0, 199}},
           Case{boxed, 180, 0, {0, 0}},
           Case{boxed, 819, 0, {639, 0}},
           Case{boxed, 820, 0, {639, 0}},
           Case{small, 51, 1, {102, 1}},
           Case{small, 319, 199, {638, 199}},
           Case{small43, 0, 239, {0, 199}},
           Case{small43, 0, 120, {0, 100}},
           Case{large, 240 + 719, 540, {319, 100}},
           Case{large, 240 + 1439, 1079, {639, 199}},
       }) {
    EXPECT_EQ(WindowToDriver(c.x, c.y, c.view), c.driver)
        << "(" << c.x << ", " << c.y << ") in " << c.view.width << "x"
        << c.view.height << "+" << c.view.x;
  }
}

// At 640 window pixels across or more every driver unit can be reached, and
// every row at 200 or more: no position is lost to rounding.
TEST(WindowToDriver, ReachesEveryPositionWhenThePictureIsLargeEnough) {
  for (bool four_by_three : {true, false}) {
    for (int width : {640, 700, 961, 1280, 1920}) {
      // A height of 2000 is more than these widths need (1920 across takes 1440 rows at 4:3), so
      // the width is the limit and the view is exactly as wide as the window.
      const ViewRect view = FitPicture(width, 2000, four_by_three);
      // Results are clamped to 0-639 and 0-199, so 640 and 200 distinct values mean that none is
      // skipped. One axis is walked while the other stays at the view's first pixel.
      std::set<int> xs, ys;
      for (int x = view.x; x < view.x + view.width; ++x) {
        xs.insert(WindowToDriver(x, view.y, view).x);
      }
      for (int y = view.y; y < view.y + view.height; ++y) {
        ys.insert(WindowToDriver(view.x, y, view).y);
      }
      EXPECT_EQ(xs.size(), 640u) << width;
      EXPECT_EQ(ys.size(), 200u) << width;
    }
  }
}

TEST(PrescaleFor, SmallestWholeFactorsThatReachTheView) {
  struct Case {
    int width, height;
    ViewRect view;
    Prescale factor;
  };
  // Each factor is the view's size divided by the picture's, rounded up, for each axis apart: 1440
  // / 320 = 4.5 gives 5 and 1080 / 200 = 5.4 gives 6. A view smaller than the picture still gets
  // 1.
  for (const Case& c : {
           Case{320, 200, {0, 0, 640, 400}, {2, 2}},
           Case{320, 200, {0, 0, 640, 480}, {2, 3}},
           Case{640, 200, {0, 0, 640, 480}, {1, 3}},
           Case{320, 200, {0, 0, 1280, 960}, {4, 5}},
           Case{320, 200, {0, 0, 1440, 1080}, {5, 6}},
           Case{320, 200, {0, 0, 300, 180}, {1, 1}},
       }) {
    EXPECT_EQ(PrescaleFor(c.width, c.height, c.view), c.factor)
        << c.width << " into " << c.view.width << "x" << c.view.height;
  }
}

TEST(WindowForScale, ScaleTimesTheScreenWidth) {
  // The width is the scale times 320, and the height follows from the shape: 640 * 3 / 4 = 480 at
  // 4:3, and 960 * 200 / 320 = 600 with square pixels.
  EXPECT_EQ(WindowForScale(2, true), (ViewRect{0, 0, 640, 480}));
  EXPECT_EQ(WindowForScale(3, false), (ViewRect{0, 0, 960, 600}));
}

}  // namespace
}  // namespace kelmor::platform::view
