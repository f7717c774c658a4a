// Finding what changed between two pictures, a word at a time.
#include "hosts/web/screen_change.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelmor::web {
namespace {

using platform::view::ViewRect;

TEST(ScreenChange, TheChangedRectHoldsEveryChangedPixelAndNoMore) {
  // Widths that are and are not whole words; changes at the edges of rows
  // and of words.
  struct Case {
    int width;
    std::vector<std::pair<int, int>> changed;  // (x, y)
    ViewRect rect;
  };
  const Case cases[] = {
      {320, {}, {}},
      {320, {{0, 0}}, {0, 0, 1, 1}},
      {320, {{319, 199}}, {319, 199, 1, 1}},
      {320, {{7, 3}, {8, 3}}, {7, 3, 2, 1}},
      {320, {{100, 5}, {20, 9}, {60, 7}}, {20, 5, 81, 5}},
      {13, {{12, 0}, {0, 4}}, {0, 0, 13, 5}},
      {13, {{5, 2}}, {5, 2, 1, 1}},
      {640, {{639, 0}, {633, 1}}, {633, 0, 7, 2}},
  };
  for (const Case& c : cases) {
    const int height = c.width == 13 ? 5 : 200;
    std::vector<std::uint8_t> before(static_cast<std::size_t>(c.width) * height,
                                     7);
    std::vector<std::uint8_t> after = before;
    for (const auto& [x, y] : c.changed) after[y * c.width + x] = 8;
    EXPECT_EQ(ChangedRect(before.data(), after.data(), c.width, height), c.rect)
        << "width " << c.width << ", " << c.changed.size() << " changed";
    EXPECT_EQ(SameBytes(before.data(), after.data(), before.size()),
              c.changed.empty());
  }
}

TEST(ScreenChange, TheUnionHoldsBothAndAnEmptyOneAddsNothing) {
  EXPECT_EQ(Union({}, {3, 4, 5, 6}), (ViewRect{3, 4, 5, 6}));
  EXPECT_EQ(Union({3, 4, 5, 6}, {}), (ViewRect{3, 4, 5, 6}));
  EXPECT_EQ(Union({0, 10, 2, 2}, {5, 0, 1, 3}), (ViewRect{0, 0, 6, 12}));
}

}  // namespace
}  // namespace kelmor::web
