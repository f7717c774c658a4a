// Drawing services on the display: colour arguments, rounding, the clip
// rectangle, lines, boxes, ellipses, the flood fill and their failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <utility>

#include "platform/display.h"
#include "platform/failure.h"

namespace kelmor::platform {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// Runs the drawing services of a Display and judges them by the colour numbers left in its Screen.
// Each test starts in graphics mode, draws, and then looks at single pixels or gathers every
// non-zero one into a set to compare with the expected shape. Calls that must be refused go
// through a helper that turns the thrown failure into its number. Lines have no fixed expected
// picture; they are checked against exact integer arithmetic, pixel by pixel.
const ClipRect kCanvas{51, 1, 318, 134};

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override { display_.SetGraphicsScreen(); }

  // Reads the array directly, because ReadPixel answers -1 outside the clip and would hide pixels
  // that leaked there.
  int At(int x, int y) const { return screen_.graphics[y * kScreenWidth + x]; }

  // Every pixel that is not colour 0.
  Pixels Drawn() const {
    Pixels pixels;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (At(x, y) != 0) pixels.emplace(x, y);
      }
    }
    return pixels;
  }

  // Wipes the pixels only; a clip rectangle set before stays in force, which some tests count on.
  void Clear() { screen_.graphics.fill(0); }

  // Must stay ahead of display_, which is built from it; members are initialised in this order.
  Screen screen_;
  Display display_{screen_};
};

// Gives 0 when the call goes through; exceptions of other types pass on and fail the test.
int FailureOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

TEST_F(DrawTest, ColorArgumentsKeepTheLowEightBitsAndMinusOneDefaults) {
  struct Case {
    double color;
    int drawn;    // by lines, boxes, ellipses and fills
    int plotted;  // by PlotPixel
  };
  // Each call comes down to the one pixel (10, 10): a line or box with equal corners, a circle of
  // radius 0, a fill whose border colour 99 is nowhere. PlotPixel must stay first, since the check
  // below picks its expected value by index 0.
  const std::function<void(Display&, double)> services[] = {
      [](Display& d, double c) { d.PlotPixel(10, 10, c); },
      [](Display& d, double c) { d.DrawLine(10, 10, 10, 10, c); },
      [](Display& d, double c) { d.DrawBox(10, 10, 10, 10, c); },
      [](Display& d, double c) { d.FillBox(10, 10, 10, 10, c); },
      [](Display& d, double c) { d.DrawEllipse(10, 10, 0, c); },
      [](Display& d, double c) { d.FloodFill(10, 10, c, 99); },
  };
  // Rounding comes first, then the test for -1, then the cut to eight bits. So -1.4 becomes -1 and
  // takes the default, -1.5 becomes -2 and gives 254, and 600 gives 600 - 512 = 88.
  for (Case c : {Case{-1, 15, 255},
                 {-0.6, 15, 255},
                 {-1.4, 15, 255},
                 {7, 7, 7},
                 {2.5, 2, 2},
                 {3.5, 4, 4},
                 {255, 255, 255},
                 {256, 0, 0},
                 {257, 1, 1},
                 {600, 88, 88},
                 {-2, 254, 254},
                 {-1.5, 254, 254},
                 {-0.5, 0, 0},
                 {-256, 0, 0}}) {
    for (std::size_t i = 0; i < std::size(services); ++i) {
      // Entering graphics mode again blanks the screen, so a pixel left by the service before
      // cannot pass for this one's.
      display_.SetGraphicsScreen();
      services[i](display_, c.color);
      EXPECT_EQ(At(10, 10), i == 0 ? c.plotted : c.drawn)
          << "service " << i << ", colour " << c.color;
    }
  }
}

TEST_F(DrawTest, FloodFillBorderMinusOneIsTheFillColor) {
  struct Case {
    double border;
    bool inside_only;  // else nothing changes: the start pixel is border
  };
  // The border is rounded and cut like a colour: 260 is 4, the outline's colour. But -0.5 rounds
  // to 0, the colour of the start pixel itself, so nothing is filled.
  for (Case c : {Case{-1, true},
                 {-1.4, true},
                 {4, true},
                 {260, true},
                 {-0.5, false},
                 {0, false}}) {
    display_.SetGraphicsScreen();
    display_.DrawBox(100, 50, 140, 90, 4);
    display_.FloodFill(120, 70, 4, c.border);
    EXPECT_EQ(At(120, 70), c.inside_only ? 4 : 0) << c.border;
    EXPECT_EQ(At(99, 70), 0) << c.border;
    EXPECT_EQ(At(10, 10), 0) << c.border;
  }
  // With -1 the fill colour bounds the region even where the outline has
  // another colour.
  display_.SetGraphicsScreen();
  display_.DrawBox(100, 50, 140, 90, 3);
  display_.FloodFill(120, 70, 4, -1);
  // The outline of colour 3 is no border for fill colour 4, so the fill paints over it and reaches
  // the rest of the screen.
  EXPECT_EQ(At(10, 10), 4);
  EXPECT_EQ(At(100, 70), 4);
}

TEST_F(DrawTest, CoordinatesRoundHalfToEven) {
  struct Case {
    double x, y;
    int px, py;
  };
  // Halves go to the even neighbour: 50.5 to 50 but 51.5 to 52. For the same reason -0.5 becomes
  // row 0 and is still on the screen.
  for (Case c : {Case{50.5, 10.5, 50, 10},
                 {51.5, 11.5, 52, 12},
                 {318.5, 134.5, 318, 134},
                 {0.4, -0.5, 0, 0},
                 {99.6, 20.49, 100, 20}}) {
    Clear();
    display_.PlotPixel(c.x, c.y, 9);
    EXPECT_EQ(Drawn(), (Pixels{{c.px, c.py}})) << c.x << "," << c.y;
    EXPECT_EQ(display_.ReadPixel(c.x, c.y), 9);
  }
  Clear();
  display_.DrawLine(10.5, 20.5, 13.5, 20.5, 9);  // 10..14 on row 20
  EXPECT_EQ(Drawn(),
            (Pixels{{10, 20}, {11, 20}, {12, 20}, {13, 20}, {14, 20}}));
}

TEST_F(DrawTest, NothingIsDrawnOutsideTheClip) {
  // All four edges belong to the clip: 51 and 318 are drawn, 50 and 319 are not.
  display_.SetClip(51, 1, 318, 134);
  display_.PlotPixel(50, 10, 9);
  display_.PlotPixel(319, 10, 9);
  display_.PlotPixel(100, 0, 9);
  display_.PlotPixel(100, 135, 9);
  EXPECT_EQ(Drawn(), Pixels{});
  display_.PlotPixel(51, 1, 9);
  display_.PlotPixel(318, 134, 9);
  EXPECT_EQ(Drawn(), (Pixels{{51, 1}, {318, 134}}));

  Clear();
  // The box alone fills the whole clip rectangle. The shapes after it use the same colour, so they
  // can change the result only by leaving a pixel outside.
  display_.FillBox(-1e9, -1e9, 1e9, 1e9, 9);
  display_.DrawLine(0, 0, 319, 199, 9);
  display_.DrawBox(40, 0, 330, 140, 9);
  display_.DrawEllipse(51, 1, 30, 9, 1.0);
  display_.FloodFill(200, 60, 9, 8);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      EXPECT_EQ(At(x, y), kCanvas.Contains(x, y) ? 9 : 0) << x << "," << y;
    }
  }
  EXPECT_EQ(display_.clip().left, 51);
  EXPECT_EQ(display_.clip().bottom, 134);
}

TEST_F(DrawTest, ReadPixelOutsideTheClipIsMinusOne) {
  display_.FillBox(0, 0, 319, 199, 7);
  EXPECT_EQ(display_.ReadPixel(319.5, 10), -1);  // 320
  EXPECT_EQ(display_.ReadPixel(319.4, 10), 7);
  EXPECT_EQ(display_.ReadPixel(-0.6, 10), -1);
  EXPECT_EQ(display_.ReadPixel(10, 200), -1);
  // The corners are given in reverse order; the rectangle still runs from 51 to 318.
  display_.SetClip(318, 134, 51, 1);
  EXPECT_EQ(display_.ReadPixel(50, 10), -1);
  // 50.5 rounds to 50, just outside, while 51.5 below rounds to 52, inside.
  EXPECT_EQ(display_.ReadPixel(50.5, 10), -1);
  EXPECT_EQ(display_.ReadPixel(51.5, 10), 7);
  display_.ResetClip();
  EXPECT_EQ(display_.ReadPixel(50, 10), 7);
}

TEST_F(DrawTest, SetClipRefusesDegenerateAndOffScreenRectangles) {
  struct Case {
    double x1, y1, x2, y2;
    bool valid;
  };
  // The corners are judged after rounding and may come in either order, but must differ in both
  // directions. So 319.5 becomes 320 and is refused, while -0.5 becomes 0 and is accepted.
  for (Case c : {Case{51, 1, 318, 134, true},
                 {318, 134, 51, 1, true},
                 {0, 0, 319, 199, true},
                 {0, 199, 319, 0, true},
                 {10, 10, 10, 20, false},
                 {10, 10, 20, 10, false},
                 {10.5, 10, 10, 20, false},  // both 10
                 {-1, 0, 10, 10, false},
                 {0, -1, 10, 10, false},
                 {0, 0, 320, 10, false},
                 {0, 0, 10, 200, false},
                 {0, 0, 319.5, 10, false},
                 {-0.5, 0, 10, 10, true}}) {
    display_.ResetClip();
    const int failure =
        FailureOf([&] { display_.SetClip(c.x1, c.y1, c.x2, c.y2); });
    EXPECT_EQ(failure, c.valid ? 0 : kIllegalCall)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    // A refused rectangle leaves the clip as it was, here the whole screen.
    if (!c.valid) {
      EXPECT_EQ(display_.clip().right, kScreenWidth - 1);
    }
  }
  EXPECT_EQ(Drawn(), Pixels{});
}

TEST_F(DrawTest, GraphicsServicesFailInTextMode) {
  const std::function<void(Display&)> services[] = {
      [](Display& d) { d.SetClip(1, 1, 10, 10); },
      [](Display& d) { d.ResetClip(); },
      [](Display& d) { d.PlotPixel(1, 1, 1); },
      [](Display& d) { d.ReadPixel(1, 1); },
      [](Display& d) { d.DrawLine(1, 1, 5, 5, 1); },
      [](Display& d) { d.DrawBox(1, 1, 5, 5, 1); },
      [](Display& d) { d.FillBox(1, 1, 5, 5, 1); },
      [](Display& d) { d.DrawEllipse(10, 10, 5, 1); },
      [](Display& d) { d.FloodFill(10, 10, 1, 2); },
  };
  // The fixture has entered graphics mode, so the test has to leave it first.
  display_.SetTextScreen();
  for (std::size_t i = 0; i < std::size(services); ++i) {
    EXPECT_EQ(FailureOf([&] { services[i](display_); }), kIllegalCall) << i;
  }
}

TEST_F(DrawTest, EllipseFailuresAndClipping) {
  EXPECT_EQ(FailureOf([&] { display_.DrawEllipse(100, 100, -1, 1); }),
            kIllegalCall);
  // 32767.5 rounds to 32768, one more than a signed 16-bit number holds.
  EXPECT_EQ(FailureOf([&] { display_.DrawEllipse(100, 100, 32767.5, 1); }),
            kOverflow);
  EXPECT_EQ(Drawn(), Pixels{});
  // A circle past the left edge must not come back on the row above.
  display_.DrawEllipse(3, 100, 10, 9, 1.0);
  // The circle spans columns -7 to 13. In an array stored row by row, column -7 is column 313 of
  // the row above, so a wrapped pixel shows up as a large x.
  for (auto [x, y] : Drawn()) EXPECT_LE(x, 13) << x << "," << y;
  EXPECT_EQ(At(13, 100), 9);
  Clear();
  // Centres this far away are no failure; the circles simply have no pixel on the screen.
  display_.DrawEllipse(1e12, 100, 10, 9);
  display_.DrawEllipse(160, -1e12, 10, 9);
  EXPECT_EQ(Drawn(), Pixels{});
}

TEST_F(DrawTest, EllipseWithoutAspectIsFlattened) {
  // With no aspect given, the radius of 50 holds across, and the height shrinks to 42.
  display_.DrawEllipse(160, 100, 50, 9);
  const Pixels drawn = Drawn();
  EXPECT_TRUE(drawn.contains({110, 100}));
  EXPECT_TRUE(drawn.contains({210, 100}));
  EXPECT_TRUE(drawn.contains({160, 100 - 42}));  // (50 * 213 + 128) / 256
  EXPECT_TRUE(drawn.contains({160, 100 + 42}));
  EXPECT_FALSE(drawn.contains({160, 100 - 43}));
}

// The far lines below reach products like 2000000000 * 4000000000 = 8e18, close to the 64-bit
// limit of about 9.2e18; 128 bits leave room to add and double.
__extension__ typedef __int128 Wide;

// The pixels of a line must be one per step along the longer axis, each the
// nearest to the exact line (either of two on a tie), and nothing else.
void ExpectLineShape(const Pixels& drawn, long x1, long y1, long x2, long y2,
                     const ClipRect& clip) {
  // From here on u runs along the longer axis and v across it, so steep and flat lines share one
  // check.
  const bool x_major = std::labs(x2 - x1) >= std::labs(y2 - y1);
  long u1 = x_major ? x1 : y1, u2 = x_major ? x2 : y2;
  long v1 = x_major ? y1 : x1, v2 = x_major ? y2 : x2;
  if (u1 > u2) std::swap(u1, u2), std::swap(v1, v2);
  const long low = x_major ? clip.left : clip.top;
  const long high = x_major ? clip.right : clip.bottom;
  // A line of one point has no length; 1 avoids dividing by zero and leaves n equal to v1.
  const Wide du = std::max(u2 - u1, 1L);
  std::size_t expected = 0;
  for (long u = std::max(u1, low); u <= std::min(u2, high); ++u) {
    // The exact line passes through v = n / du.
    const Wide n = Wide{v1} * du + Wide{u - u1} * (v2 - v1);
    // Division cuts towards zero, so the nearest pixel may lie one further on either side. With n
    // = 7 and du = 4 the line is at 1.75: near is 1, but the pixel wanted is 2.
    const long near = static_cast<long>(n / du);
    int candidates = 0, inside = 0, found = 0;
    for (long v = near - 1; v <= near + 1; ++v) {
      const Wide off = Wide{v} * du - n;
      // Asks whether v is at most half a pixel from the line, multiplied out to stay in whole
      // numbers. With n = 2 and du = 4 both 0 and 1 pass, which is the tie.
      if (2 * (off < 0 ? -off : off) > du) continue;
      ++candidates;
      const long x = x_major ? u : v, y = x_major ? v : u;
      if (!clip.Contains(x, y)) continue;
      ++inside;
      if (drawn.contains({x, y})) ++found;
    }
    EXPECT_LE(found, 1) << "at " << u;
    // If one pixel of a tie is outside the clip, the line may rightly have chosen that one, so
    // nothing is demanded at this step.
    if (inside == candidates) {
      EXPECT_EQ(found, 1) << "at " << u;
    }
    expected += found;
  }
  // Any pixel drawn away from the line makes the set larger than the count of those found.
  EXPECT_EQ(drawn.size(), expected);
}

TEST_F(DrawTest, LinesAreNearestPixelsWithBothEndsWhicheverWayRound) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> any_x(-40, 360), any_y(-40, 240);
  for (int round = 0; round < 400; ++round) {
    const int x1 = any_x(random), y1 = any_y(random);
    // Every fourth line is vertical and every fifth horizontal; rounds divisible by 20 are both, a
    // single point.
    const int x2 = round % 4 == 0 ? x1 : any_x(random);
    const int y2 = round % 5 == 0 ? y1 : any_y(random);
    Clear();
    display_.DrawLine(x1, y1, x2, y2, 9);
    const Pixels forward = Drawn();
    Clear();
    display_.DrawLine(x2, y2, x1, y1, 9);
    // A tie must therefore be settled the same way from either end.
    EXPECT_EQ(Drawn(), forward);
    ExpectLineShape(forward, x1, y1, x2, y2, display_.clip());
    for (auto [x, y] : {std::pair{x1, y1}, {x2, y2}}) {
      // An end point is drawn exactly when it lies on the screen.
      EXPECT_EQ(forward.contains({x, y}), ClipRect{}.Contains(x, y));
    }
  }
}

TEST_F(DrawTest, FarLinesAreClippedWithoutLosingTheirShape) {
  struct Case {
    long x1, y1, x2, y2;
  };
  // The first line climbs 200 rows over 2000000 columns, so its part on the screen stays on row
  // 97. Drawing anew from rounded clipped ends could change such slopes.
  for (Case c : {Case{-1000000, -3, 1000000, 197},
                 {-7, -2000000, 301, 2000000},
                 {-2000000000, 100, 2000000000, 100},
                 {-2000000000, -2000000000, 2000000000, 2000000000},
                 {5, 2000000000, 6, -2000000000}}) {
    Clear();
    display_.DrawLine(c.x1, c.y1, c.x2, c.y2, 9);
    ExpectLineShape(Drawn(), c.x1, c.y1, c.x2, c.y2, display_.clip());
    EXPECT_FALSE(Drawn().empty());
  }
}

TEST_F(DrawTest, BoxesAreOutlinesAndFillsInEitherCornerOrder) {
  display_.DrawBox(30, 20, 10, 10, 9);
  Pixels outline;
  for (int x = 10; x <= 30; ++x) outline.insert({{x, 10}, {x, 20}});
  for (int y = 10; y <= 20; ++y) outline.insert({{10, y}, {30, y}});
  EXPECT_EQ(Drawn(), outline);
  Clear();
  display_.FillBox(10, 20, 30, 10, 9);
  // Both edges count: columns 10 to 30 are 21, rows 10 to 20 are 11.
  EXPECT_EQ(Drawn().size(), 21u * 11u);
  EXPECT_EQ(At(10, 10) + At(30, 20) + At(20, 15), 27);
  Clear();
  display_.SetClip(20, 15, 100, 100);
  display_.DrawBox(10, 10, 30, 20, 9);
  Pixels clipped;
  // The clip cuts off the left and top sides. What is left of the bottom and right sides starts at
  // the clip's edge, and no new side is drawn along that edge.
  for (int x = 20; x <= 30; ++x) clipped.insert({x, 20});
  for (int y = 15; y <= 20; ++y) clipped.insert({30, y});
  EXPECT_EQ(Drawn(), clipped);
}

}  // namespace
}  // namespace kelmor::platform
