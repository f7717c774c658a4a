// The span flood fill against a pixel-by-pixel reference, its spread rules,
// and its queue bound on adversarial patterns.
#include "platform/flood_fill.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "platform/failure.h"

namespace kelmor::platform {
namespace {

using Picture = std::vector<std::uint8_t>;

// Background pixels are 0, so border, fill and untouched pixels stay distinguishable in a result.
constexpr std::uint8_t kBorder = 1;
constexpr std::uint8_t kFill = 2;
// The edges are inclusive: 268 columns by 134 rows, with screen pixels left on all four sides
// where a fill that ignores the clip would show.
const ClipRect kCanvas{51, 1, 318, 134};
const ClipRect kWholeScreen{};

Picture Empty() { return Picture(kScreenWidth * kScreenHeight, 0); }

// There is no range check, and an x outside the row would land in a neighbouring one, so callers
// test the clip or use known coordinates first.
std::uint8_t& At(Picture& p, int x, int y) { return p[y * kScreenWidth + x]; }

// Every pixel reachable from (x, y) through non-border pixels inside the clip
// takes the fill colour.
void ReferenceFill(Picture& p, const ClipRect& clip, int x, int y,
                   std::uint8_t fill, std::uint8_t border) {
  // Contains has to come first, since At would index outside the picture for a start off the
  // screen.
  if (!clip.Contains(x, y) || At(p, x, y) == border) return;
  // Visits are tracked apart from the colours, because the picture may already hold the fill
  // colour, and fill and border may be the same colour.
  std::vector<bool> seen(p.size());
  std::deque<std::pair<int, int>> todo{{x, y}};
  seen[y * kScreenWidth + x] = true;
  while (!todo.empty()) {
    auto [px, py] = todo.front();
    todo.pop_front();
    // Only pixels already marked as seen are painted, so even a fill in the border colour cannot
    // block the rest of this search.
    At(p, px, py) = fill;
    // Only the four direct neighbours connect; a region does not leak through a diagonal gap
    // between two border pixels.
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = px + dx;
      const int ny = py + dy;
      if (!clip.Contains(nx, ny) || seen[ny * kScreenWidth + nx] ||
          At(p, nx, ny) == border) {
        continue;
      }
      // Marking on entry to the queue, not on removal, keeps a pixel from being queued again by
      // its other neighbours.
      seen[ny * kScreenWidth + nx] = true;
      todo.emplace_back(nx, ny);
    }
  }
}

// Border pixels sit where both coordinates are odd, so each odd row breaks into runs one pixel
// wide, the most runs a row can hold, while the even rows stay open and join them.
Picture Lattice(const ClipRect& clip) {
  Picture p = Empty();
  for (int y = clip.top; y <= clip.bottom; ++y) {
    for (int x = clip.left; x <= clip.right; ++x) {
      if (x % 2 == 1 && y % 2 == 1) At(p, x, y) = kBorder;
    }
  }
  return p;
}

// One-pixel teeth at every other column, hanging from the top row down to
// one row short of the bottom, where the spine joins them.
Picture Comb(const ClipRect& clip) {
  Picture p = Empty();
  // Starting at left + 1 leaves the first column open, and stopping before the bottom row leaves
  // the only link between the corridors. A fill from the top of one corridor must go down to that
  // row and climb every other corridor.
  for (int x = clip.left + 1; x <= clip.right; x += 2) {
    for (int y = clip.top; y < clip.bottom; ++y) At(p, x, y) = kBorder;
  }
  return p;
}

Picture Random(const ClipRect& clip, double density, unsigned seed) {
  Picture p = Empty();
  // A fixed seed repeats the same picture on each run, so a failing pattern can be reproduced with
  // the same standard library.
  std::mt19937 random(seed);
  std::bernoulli_distribution is_border(density);
  for (int y = clip.top; y <= clip.bottom; ++y) {
    for (int x = clip.left; x <= clip.right; ++x) {
      if (is_border(random)) At(p, x, y) = kBorder;
    }
  }
  return p;
}

// Fills `p` both ways from (x, y) and expects the same pixels.
SpanFillStats ExpectSameAsReference(const Picture& p, const ClipRect& clip,
                                    int x, int y) {
  Picture expected = p;
  ReferenceFill(expected, clip, x, y, kFill, kBorder);
  // Each fill gets its own copy of the untouched picture. The capacity is the computed bound, so a
  // bound that is too small shows up as a Failure here.
  Picture actual = p;
  const SpanFillStats stats =
      SpanFill(actual, clip, x, y, kFill, kBorder, SpanFillQueueBound(clip));
  EXPECT_EQ(actual, expected) << "start " << x << "," << y;
  return stats;
}

struct Pattern {
  const char* name;
  Picture picture;
  ClipRect clip;
  int x;
  int y;
};

// The starts pick different ways in: an open cell of the lattice, the top of the first comb
// corridor, or the comb's bottom row. The random pictures may have a border at their start, so the
// tests clear that pixel before filling.
std::vector<Pattern> AdversarialPatterns() {
  return {
      {"empty canvas", Empty(), kCanvas, 100, 50},
      {"lattice", Lattice(kCanvas), kCanvas, 52, 2},
      {"lattice, whole screen", Lattice(kWholeScreen), kWholeScreen, 0, 0},
      {"comb", Comb(kCanvas), kCanvas, 51, 1},
      {"comb from the spine", Comb(kCanvas), kCanvas, 200, 134},
      {"comb, whole screen", Comb(kWholeScreen), kWholeScreen, 0, 0},
      {"30% random", Random(kCanvas, 0.3, 1), kCanvas, 150, 60},
      {"40% random", Random(kCanvas, 0.4, 2), kCanvas, 150, 60},
      {"50% random", Random(kCanvas, 0.5, 3), kCanvas, 150, 60},
  };
}

TEST(SpanFill, AdversarialPatternsFillLikeTheReferenceWithinTheBound) {
  for (Pattern& pattern : AdversarialPatterns()) {
    SCOPED_TRACE(pattern.name);
    // A start on a border pixel would leave both fills with nothing to do, and the comparison
    // would pass without testing anything.
    At(pattern.picture, pattern.x, pattern.y) = 0;
    const SpanFillStats stats = ExpectSameAsReference(
        pattern.picture, pattern.clip, pattern.x, pattern.y);
    EXPECT_LE(stats.pushes, SpanFillQueueBound(pattern.clip));
    EXPECT_LE(stats.peak_pending, stats.pushes);
  }
}

TEST(SpanFill, ABorderInTheFillColorFillsLikeTheReference) {
  // Filled pixels then look like border pixels to the rest of the fill.
  for (Pattern& pattern : AdversarialPatterns()) {
    SCOPED_TRACE(pattern.name);
    Picture& p = pattern.picture;
    At(p, pattern.x, pattern.y) = 0;
    // The copy is taken after the start pixel is cleared and before SpanFill changes p in place,
    // so both fills begin with the same picture.
    Picture expected = p;
    ReferenceFill(expected, pattern.clip, pattern.x, pattern.y, kBorder,
                  kBorder);
    const SpanFillStats stats =
        SpanFill(p, pattern.clip, pattern.x, pattern.y, kBorder, kBorder,
                 SpanFillQueueBound(pattern.clip));
    EXPECT_EQ(p, expected);
    EXPECT_LE(stats.pushes, SpanFillQueueBound(pattern.clip));
  }
}

TEST(SpanFill, RandomPicturesAndClipsFillLikeTheReference) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    std::uniform_int_distribution<int> any_x(0, kScreenWidth - 1);
    std::uniform_int_distribution<int> any_y(0, kScreenHeight - 1);
    int x1 = any_x(random), x2 = any_x(random);
    int y1 = any_y(random), y2 = any_y(random);
    // Sorting the two draws gives a valid clip whatever their order; equal draws give a clip one
    // pixel wide or high.
    const ClipRect clip{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2),
                        std::max(y1, y2)};
    const double density = std::uniform_real_distribution(0.0, 0.6)(random);
    // Border pixels outside the clip too: they must not matter.
    const Picture p = Random(kWholeScreen, density, random());
    // The start lies inside the clip but may hit a border pixel, in which case both fills must
    // leave the picture alone.
    const int x = std::uniform_int_distribution(clip.left, clip.right)(random);
    const int y = std::uniform_int_distribution(clip.top, clip.bottom)(random);
    ExpectSameAsReference(p, clip, x, y);
  }
}

TEST(SpanFill, RegionsThatTurnBackFillLikeTheReference) {
  // A spiral corridor and a U opened from one leg need runs followed back in
  // the direction they came from.
  Picture spiral = Empty();
  // Each pass draws a closed wall 4 pixels inside the last one, except for one gap: the left side
  // starts at top + 2, which leaves row top + 1 open. The gaps link all rings, so the outer start
  // (52, 2) and the inner start (150, 60) fill the same region.
  for (int ring = 0; ring < 20; ring += 2) {
    const int left = 60 + 2 * ring, top = 5 + 2 * ring;
    const int right = 300 - 2 * ring, bottom = 130 - 2 * ring;
    for (int x = left; x <= right; ++x) At(spiral, x, top) = kBorder;
    for (int x = left; x <= right; ++x) At(spiral, x, bottom) = kBorder;
    for (int y = top; y <= bottom; ++y) At(spiral, right, y) = kBorder;
    for (int y = top + 2; y <= bottom; ++y) At(spiral, left, y) = kBorder;
  }
  ExpectSameAsReference(spiral, kCanvas, 52, 2);
  ExpectSameAsReference(spiral, kCanvas, 150, 60);

  Picture u = Empty();
  // The wall ends at row 100, so a fill from its left has to pass below it and climb again on the
  // right, up to the bar in row 10.
  for (int y = 10; y <= 100; ++y) At(u, 150, y) = kBorder;
  for (int x = 100; x <= 200; ++x) At(u, x, 10) = kBorder;
  ExpectSameAsReference(u, kCanvas, 120, 90);
}

TEST(SpanFill, StartOnABorderPixelOrOutsideTheClipChangesNothing) {
  struct Case {
    int x;
    int y;
  };
  const Picture lattice = Lattice(kCanvas);
  // (53, 3) is a lattice border pixel, the next four starts miss the clip by one pixel, and the
  // last four are off the screen, where no pixel may be read.
  for (Case c : {Case{53, 3},
                 {50, 10},
                 {319, 10},
                 {100, 0},
                 {100, 135},
                 {-1, 10},
                 {320, 10},
                 {100, 200},
                 {100, -1}}) {
    Picture p = lattice;
    const SpanFillStats stats =
        SpanFill(p, kCanvas, c.x, c.y, kFill, kBorder, 100);
    EXPECT_EQ(p, lattice) << c.x << "," << c.y;
    EXPECT_EQ(stats.pushes, 0u);
  }
}

TEST(SpanFill, FillingWithTheSurroundingColorChangesNoPixel) {
  Picture p = Random(kCanvas, 0.2, 11);
  // Every pixel that is not border takes the fill colour, outside the clip as well, so a correct
  // fill has nothing left to change.
  for (std::uint8_t& pixel : p) pixel = pixel == kBorder ? kBorder : kFill;
  const Picture before = p;
  const SpanFillStats stats = SpanFill(p, kCanvas, 120, 60, kFill, kBorder,
                                       SpanFillQueueBound(kCanvas));
  EXPECT_EQ(p, before);
  // Only the start run is followed; the runs around it stop the spread.
  EXPECT_EQ(stats.pushes, 2u);
}

TEST(SpanFill, ARunAlreadyInTheFillColorStopsTheSpread) {
  Picture p = Empty();
  // The stripe spans the full width, so a fill from row 20 can only get past it by spreading
  // through row 50. Rows 51 and below must therefore stay 0.
  for (int x = 0; x < kScreenWidth; ++x) At(p, x, 50) = kFill;
  Picture from_above = p;
  SpanFill(from_above, kWholeScreen, 10, 20, kFill, kBorder, 1000);
  for (int y = 0; y < kScreenHeight; ++y) {
    EXPECT_EQ(At(from_above, 10, y), y <= 50 ? kFill : 0) << y;
  }
  // The start run is followed even when it holds the fill colour already.
  Picture from_stripe = p;
  SpanFill(from_stripe, kWholeScreen, 10, 50, kFill, kBorder, 1000);
  EXPECT_EQ(from_stripe, Picture(p.size(), kFill));
}

TEST(SpanFill, AFullQueueIsFailure7) {
  Picture comb = Comb(kCanvas);
  Picture p = comb;
  // This first run measures the largest number of runs waiting at once, which the rest of the test
  // uses as the exact limit: that capacity must do, and one less must fail.
  const SpanFillStats stats =
      SpanFill(p, kCanvas, 51, 1, kFill, kBorder, SpanFillQueueBound(kCanvas));
  // A peak above 2 keeps peak_pending - 1 different from the capacity of 1 tried beside it, and
  // the assertion ends the test if that does not hold.
  ASSERT_GT(stats.peak_pending, 2u);

  p = comb;
  EXPECT_NO_THROW(
      SpanFill(p, kCanvas, 51, 1, kFill, kBorder, stats.peak_pending));
  for (std::size_t capacity : {stats.peak_pending - 1, std::size_t{1}}) {
    // The picture is restored each time, because the previous fill has painted it, even if it
    // failed partway.
    p = comb;
    try {
      SpanFill(p, kCanvas, 51, 1, kFill, kBorder, capacity);
      ADD_FAILURE() << "no failure with capacity " << capacity;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.number(), kOutOfMemory);
    }
  }
}

TEST(SpanFill, QueueBoundFollowsTheClip) {
  // The bound is 3 * rows * half the width rounded up, as runs in a row need a border pixel
  // between them. The canvas has 268 / 2 = 134 runs a row, and a clip 3 wide and 1 high gives 3 *
  // 1 * 2 = 6.
  EXPECT_EQ(SpanFillQueueBound(kCanvas), 3u * 134 * 134);
  EXPECT_EQ(SpanFillQueueBound(kWholeScreen), 3u * 200 * 160);
  EXPECT_EQ(SpanFillQueueBound(ClipRect{0, 0, 2, 0}), 6u);
}

}  // namespace
}  // namespace kelmor::platform
