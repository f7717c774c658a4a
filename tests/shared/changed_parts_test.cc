// Where two frames differ: the rows and the columns that changed, and when
// changes far apart stay separate parts.
#include "hosts/shared/changed_parts.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace kelmor::shared {
namespace {

using platform::view::ViewRect;

struct Pixel {
  int x;
  int y;
};

// Compares two frames that are equal except for the listed pixels. Pixels are addressed by y *
// width + x, so each case has to stay inside the given size.
std::vector<ViewRect> PartsFor(int width, int height,
                               const std::vector<Pixel>& changed) {
  std::vector<std::uint8_t> before(width * height, 9);
  std::vector<std::uint8_t> after = before;
  for (const Pixel& pixel : changed) after[pixel.y * width + pixel.x] = 10;
  return ChangedParts(before.data(), after.data(), width, height);
}

std::vector<Pixel> Block(int x, int y, int width, int height) {
  std::vector<Pixel> pixels;
  for (int row = y; row < y + height; ++row) {
    for (int column = x; column < x + width; ++column) {
      pixels.push_back({column, row});
    }
  }
  return pixels;
}

std::vector<Pixel> Joined(std::vector<Pixel> a, const std::vector<Pixel>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ChangedParts, TheRowsAndColumnsThatChanged) {
  struct Case {
    const char* what;
    int width;
    std::vector<Pixel> changed;
    std::vector<ViewRect> parts;
  };
  // A part spans from the smallest to the largest changed column over its rows: changes at columns
  // 100, 13 and 200 give x 13 and width 200 - 13 + 1 = 188. Order in the row does not matter, as
  // the last case shows. Blocks one row apart become one part, though it covers 30 x 11 = 330
  // pixels for 300 changed ones.
  const Case cases[] = {
      {"nothing", 320, {}, {}},
      {"first pixel", 320, {{0, 0}}, {{0, 0, 1, 1}}},
      {"last pixel", 320, {{319, 199}}, {{319, 199, 1, 1}}},
      {"a word's last byte and the next one's first",
       320,
       {{7, 3}, {8, 3}},
       {{7, 3, 2, 1}}},
      {"both ends of a row", 320, {{0, 50}, {319, 50}}, {{0, 50, 320, 1}}},
      {"the readout", 320, Block(0, 184, 71, 8), {{0, 184, 71, 8}}},
      {"columns apart in rows next to each other",
       320,
       {{100, 10}, {13, 11}, {200, 12}},
       {{13, 10, 188, 3}}},
      {"the pencil's pixel and the readout",
       320,
       Joined({{150, 50}}, Block(0, 184, 71, 8)),
       {{150, 50, 1, 1}, {0, 184, 71, 8}}},
      {"two corners",
       320,
       {{0, 0}, {319, 199}},
       {{0, 0, 1, 1}, {319, 199, 1, 1}}},
      {"a gap of one row",
       320,
       Joined(Block(40, 20, 30, 5), Block(40, 26, 30, 5)),
       {{40, 20, 30, 11}}},
      {"the text screen's last column",
       640,
       {{639, 7}, {632, 9}},
       {{632, 7, 8, 3}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PartsFor(c.width, 200, c.changed), c.parts) << c.what;
  }
}

// Parts far apart stay apart up to kMostParts; beyond, the nearest are
// joined.
TEST(ChangedParts, AFewPartsAtMost) {
  std::vector<Pixel> changed;
  // Single pixels 70 columns and 50 rows apart, too far for any two to be worth joining.
  for (int i = 0; i < kMostParts; ++i) changed.push_back({i * 70, i * 50});
  EXPECT_EQ(PartsFor(320, 200, changed).size(), kMostParts);
  // One change too many. It is nearest to (210, 150), so these two become one part, 250 - 210 + 1
  // = 41 wide and 170 - 150 + 1 = 21 high, and the others stay as they are.
  changed.push_back({250, 170});
  const std::vector<ViewRect> parts = PartsFor(320, 200, changed);
  ASSERT_EQ(parts.size(), kMostParts);
  EXPECT_EQ(parts.front(), (ViewRect{0, 0, 1, 1}));
  EXPECT_EQ(parts.back(), (ViewRect{210, 150, 41, 21}));
}

// Random changes: every changed pixel is in a part; the parts lie top to
// bottom on rows of their own; each is tight (a change on each of its
// edges).
TEST(ChangedParts, EveryChangeInATightPart) {
  // The seed is fixed, so each run tries the same frames and a round that fails can be repeated.
  std::mt19937 random(17);
  // Unlike the other two, 13 is not a multiple of 8, so its rows do not end on whole groups of
  // eight bytes.
  for (const int width : {320, 640, 13}) {
    for (int round = 0; round < 200; ++round) {
      const int height = 200;
      std::vector<std::uint8_t> before(width * height);
      for (std::uint8_t& pixel : before) pixel = random() & 3;
      std::vector<std::uint8_t> after = before;
      const int count = static_cast<int>(random() % 12);
      for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(random() % width);
        const int y = static_cast<int>(random() % height);
        // The mask is 1 to 4, never 0, so each step does change its pixel. Two steps on the same
        // pixel can still cancel out, so the checks below compare the frames instead of trusting
        // the list of steps.
        after[y * width + x] ^= 1 + (random() & 3);
      }
      const std::vector<ViewRect> parts =
          ChangedParts(before.data(), after.data(), width, height);
      EXPECT_LE(static_cast<int>(parts.size()), kMostParts);
      auto differs = [&](int x, int y) {
        return before[y * width + x] != after[y * width + x];
      };
      auto in_part = [&](int x, int y) {
        for (const ViewRect& part : parts) {
          if (x >= part.x && x < part.x + part.width && y >= part.y &&
              y < part.y + part.height) {
            return true;
          }
        }
        return false;
      };
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          if (differs(x, y)) {
            ASSERT_TRUE(in_part(x, y)) << x << "," << y;
          }
        }
      }
      for (std::size_t i = 0; i < parts.size(); ++i) {
        const ViewRect& part = parts[i];
        if (i > 0) {
          // A part may start no higher than the row after the previous one ends. This checks the
          // order and that no row is shared in one go.
          EXPECT_GE(part.y, parts[i - 1].y + parts[i - 1].height);
        }
        // Each edge needs at least one differing pixel. A part with no change in it fails as well,
        // so two equal frames must give no parts at all.
        bool left = false, right = false, top = false, bottom = false;
        for (int y = part.y; y < part.y + part.height; ++y) {
          left = left || differs(part.x, y);
          right = right || differs(part.x + part.width - 1, y);
        }
        for (int x = part.x; x < part.x + part.width; ++x) {
          top = top || differs(x, part.y);
          bottom = bottom || differs(x, part.y + part.height - 1);
        }
        EXPECT_TRUE(left && right && top && bottom)
            << "part " << i << " of round " << round;
      }
    }
  }
}

// Neighbours are joined where one part costs no more than two.
TEST(ChangedParts, JoinsWhereOnePartCostsNoMore) {
  struct Case {
    const char* what;
    std::vector<ViewRect> parts;
    int most;
    std::vector<ViewRect> joined;
  };
  // The costs are in pixels, with 10 more for each extra part. One row further apart, 10 x 22 =
  // 220 is dearer than 210, so the two stay. With too many parts, joining rows 50 and 70 costs 21
  // pixels against 51 for rows 0 and 50. The last case shows that the limit goes before the cost:
  // 510 pixels are accepted to get down to one part.
  const Case cases[] = {
      {"none", {}, 4, {}},
      {"one", {{3, 4, 5, 6}}, 4, {{3, 4, 5, 6}}},
      // 10 x 21 = 210 against 100 + 100 + 10 (the cost of a part).
      {"exactly as dear",
       {{0, 0, 10, 10}, {0, 11, 10, 10}},
       4,
       {{0, 0, 10, 21}}},
      {"one more row apart",
       {{0, 0, 10, 10}, {0, 12, 10, 10}},
       4,
       {{0, 0, 10, 10}, {0, 12, 10, 10}}},
      {"too many: the cheapest join",
       {{0, 0, 1, 1}, {0, 50, 1, 1}, {0, 70, 1, 1}},
       2,
       {{0, 0, 1, 1}, {0, 50, 1, 21}}},
      {"one at most", {{0, 0, 1, 1}, {9, 50, 1, 1}}, 1, {{0, 0, 10, 51}}},
  };
  for (const Case& c : cases) {
    // JoinParts changes the list in place, so it gets a copy of the constant case.
    std::vector<ViewRect> parts = c.parts;
    JoinParts(parts, 10, c.most);
    EXPECT_EQ(parts, c.joined) << c.what;
  }
}

}  // namespace
}  // namespace kelmor::shared
