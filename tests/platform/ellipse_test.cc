// Ellipse outlines: radius and aspect to factor and axis, and the walk.
#include "platform/ellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

#include "platform/failure.h"

namespace kelmor::platform {
namespace {

using Points = std::set<std::pair<int, int>>;

// The set drops the order and any repeats of the points WalkEllipse reports, so the tests compare
// only which offsets belong to the outline.
Points Outline(const EllipseShape& shape) {
  Points points;
  WalkEllipse(shape, [&](int dx, int dy) { points.emplace(dx, dy); });
  return points;
}

int HalfWidth(const Points& points) {
  int most = 0;
  for (auto [x, y] : points) most = std::max(most, std::abs(x));
  return most;
}

int HalfHeight(const Points& points) {
  int most = 0;
  for (auto [x, y] : points) most = std::max(most, std::abs(y));
  return most;
}

TEST(EllipseShape, AspectBecomesAFactorAndAnAxis) {
  struct Case {
    double aspect;
    int factor;
    bool vertical;
  };
  // Aspects up to 1 are expected as aspect * 256 on the vertical axis, those above 1 as 256 /
  // aspect on the horizontal one, so 3 gives 85.33 and then 85. A negative aspect keeps the low 8
  // bits, -0.25 giving -64 and so 192, but a nonzero multiple of 256 stays 256 instead of becoming
  // 0.
  for (Case c : {Case{1, 256, true},
                 {0.5, 128, true},
                 {0.25, 64, true},
                 {0.001, 0, true},      // 0.256 rounds to 0
                 {0.5 / 256, 0, true},  // half to even
                 {1.5 / 256, 2, true},  // half to even
                 {0, 0, true},
                 {-0.5, 128, true},  // -128: low 8 bits
                 {-1, 256, true},    // -256: a multiple of 256
                 {-3, 256, true},
                 {-0.25, 192, true},
                 {2, 128, false},
                 {1.5, 171, false},  // 170.67
                 {3, 85, false},
                 {512, 0, false},          // 0.5 rounds to 0
                 {1.0000001, 256, false},  // 255.99997
                 {1e30, 0, false}}) {
    const EllipseShape shape = EllipseShapeFor(10, c.aspect);
    EXPECT_EQ(shape.factor, c.factor) << c.aspect;
    EXPECT_EQ(shape.scale_vertical, c.vertical) << c.aspect;
    EXPECT_EQ(shape.radius, 10);
  }
  // Without an aspect the height is scaled by 213 / 256, about 0.83, so the outline is flatter
  // than a circle.
  const EllipseShape plain = EllipseShapeFor(10, std::nullopt);
  EXPECT_EQ(plain.factor, 213);
  EXPECT_TRUE(plain.scale_vertical);
}

TEST(EllipseShape, RadiusIsRoundedAndBounded) {
  struct Case {
    double radius;
    int rounded;  // or the failure number, negated
  };
  // The bounds apply after rounding half to even: -0.5 becomes 0 and is accepted while -0.6
  // becomes -1 and fails, and 32767.4 still fits while 32767.5 becomes 32768 and overflows.
  for (Case c : {Case{2.5, 2},
                 {3.5, 4},
                 {-0.5, 0},
                 {0, 0},
                 {32767, 32767},
                 {32767.4, 32767},
                 {-0.6, -kIllegalCall},
                 {-1, -kIllegalCall},
                 {-1e12, -kIllegalCall},
                 {32767.5, -kOverflow},
                 {32768, -kOverflow},
                 {1e12, -kOverflow}}) {
    // The sign tells radii from failures, so 0 counts as a valid radius and failure numbers have
    // to be above zero.
    if (c.rounded >= 0) {
      EXPECT_EQ(EllipseShapeFor(c.radius, 1.0).radius, c.rounded) << c.radius;
      continue;
    }
    try {
      EllipseShapeFor(c.radius, 1.0);
      ADD_FAILURE() << "no failure for radius " << c.radius;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), -c.rounded) << c.radius;
    }
  }
}

TEST(EllipseShape, OffsetsScaleRoundingDown) {
  struct Case {
    int v, factor, scaled;
  };
  // The expected values equal (v * factor + 128) / 256 with the fraction dropped: 1 at 128 gives
  // 256 / 256 = 1, while 1 at 127 gives 255 / 256 and so 0.
  for (Case c : {Case{100, 213, 83},
                 {1, 128, 1},
                 {1, 127, 0},
                 {3, 128, 2},
                 {10, 0, 0},
                 {32767, 256, 32767},
                 {32767, 255, 32639}}) {
    EXPECT_EQ(ScaleOffset(c.v, c.factor), c.scaled) << c.v << " " << c.factor;
  }
}

TEST(WalkEllipse, SmallCirclesAreTheMidpointPoints) {
  EXPECT_EQ(Outline({0, 256, true}), (Points{{0, 0}}));
  EXPECT_EQ(Outline({1, 256, true}),
            (Points{{0, 1}, {0, -1}, {1, 0}, {-1, 0}}));
  Points three;
  // Signs and swapped coordinates spread one octant over the circle. (0, 3) and (2, 2) yield four
  // distinct points each and (1, 3) yields eight, which makes the 16 checked below.
  for (auto [x, y] : {std::pair{0, 3}, {1, 3}, {2, 2}}) {
    for (int sx : {1, -1}) {
      for (int sy : {1, -1}) {
        three.emplace(sx * x, sy * y);
        three.emplace(sx * y, sy * x);
      }
    }
  }
  EXPECT_EQ(Outline({3, 256, true}), three);
  EXPECT_EQ(three.size(), 16u);
}

TEST(WalkEllipse, AspectOneIsATrueCircle) {
  for (int r : {2, 5, 10, 37, 100, 159}) {
    const Points points = Outline(EllipseShapeFor(r, 1.0));
    EXPECT_EQ(HalfWidth(points), r);
    EXPECT_EQ(HalfHeight(points), r);
    for (auto [x, y] : points) {
      // The midpoint walk keeps every point within half a pixel of the circle.
      EXPECT_LT(std::abs(std::hypot(x, y) - r), 0.5 + 1e-9) << r;
      // Swapping x and y maps the outline onto itself only because both half axes are equal here;
      // a scaled ellipse keeps just the two mirrorings.
      EXPECT_TRUE(points.contains({y, x}));
      EXPECT_TRUE(points.contains({-x, y}));
      EXPECT_TRUE(points.contains({x, -y}));
    }
  }
}

TEST(WalkEllipse, HalfAxesFollowTheAspect) {
  struct Case {
    std::optional<double> aspect;
    int (*half_width)(int r);
    int (*half_height)(int r);
  };
  // Up to aspect 1 the width keeps the radius and the height shrinks; above 1 it is the reverse.
  // With radius 10 and no aspect the height is 2258 / 256, so 8; with radius 1 and aspect 4 the
  // width is 192 / 256, so 0.
  const Case cases[] = {
      {std::nullopt, [](int r) { return r; },
       [](int r) { return (r * 213 + 128) / 256; }},
      {0.5, [](int r) { return r; },
       [](int r) { return (r * 128 + 128) / 256; }},
      {2.0, [](int r) { return (r * 128 + 128) / 256; },
       [](int r) { return r; }},
      {4.0, [](int r) { return (r * 64 + 128) / 256; },
       [](int r) { return r; }},
  };
  for (const Case& c : cases) {
    for (int r : {1, 2, 5, 10, 50, 100, 133}) {
      const Points points = Outline(EllipseShapeFor(r, c.aspect));
      EXPECT_EQ(HalfWidth(points), c.half_width(r)) << r;
      EXPECT_EQ(HalfHeight(points), c.half_height(r)) << r;
    }
  }
}

}  // namespace
}  // namespace kelmor::platform
