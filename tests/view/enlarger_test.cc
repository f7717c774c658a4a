// Sharp enlargement into rows with padding, and its blending.
#include "platform/view/enlarger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace kelmor::platform::view {
namespace {

TEST(Enlarger, WritesOnlyThePictureOfEachPaddedRow) {
  const std::vector<std::uint32_t> in = {0xFF000000, 0xFFFFFFFF,   //
                                         0xFFFFFFFF, 0xFF000000};  // 2 x 2
  constexpr int kPitch = 8;
  std::vector<std::uint32_t> out(kPitch * 4, 7);
  Enlarger enlarger(2, 2, 4, 4);
  enlarger.Enlarge(in.data(), 2, out.data(), kPitch);
  const std::vector<std::uint32_t> first_row = {0xFF000000, 0xFF000000,
                                                0xFFFFFFFF, 0xFFFFFFFF};
  EXPECT_EQ(std::vector<std::uint32_t>(out.begin(), out.begin() + 4),
            first_row);
  EXPECT_EQ(out[3 * kPitch], 0xFFFFFFFFu);
  for (int y = 0; y < 4; ++y) {
    for (int x = 4; x < kPitch; ++x) EXPECT_EQ(out[y * kPitch + x], 7u);
  }
}

// Three pixels to seven: each is repeated three times, then nine become
// seven; the edges blend over one output pixel, the channels apart.
TEST(Enlarger, BlendsEachEdgeOverOnePixelAtMost) {
  const std::vector<std::uint32_t> in = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  std::vector<std::uint32_t> out(7);
  Enlarger enlarger(3, 1, 7, 1);
  EXPECT_TRUE(enlarger.Fits(3, 1, 7, 1));
  EXPECT_FALSE(enlarger.Fits(3, 1, 8, 1));
  enlarger.Enlarge(in.data(), 3, out.data(), 7);
  int blended = 0;
  for (std::uint32_t pixel : out) {
    EXPECT_EQ(pixel >> 24, 0xFFu);
    if (pixel != in[0] && pixel != in[1] && pixel != in[2]) ++blended;
  }
  EXPECT_LE(blended, 2);
  EXPECT_EQ(out.front(), in[0]);
  EXPECT_EQ(out.back(), in[2]);
}

// After a change, enlarging only what it touches gives the same picture as
// enlarging everything, for sizes that blend and sizes that only repeat.
TEST(Enlarger, APartEnlargedAgainMatchesTheWhole) {
  struct Size {
    int in_width, in_height, out_width, out_height;
  };
  std::mt19937 random(5);
  for (const Size& size : {Size{320, 200, 1440, 1080}, Size{320, 200, 640, 400},
                           Size{640, 200, 1000, 750}, Size{7, 5, 23, 11}}) {
    std::vector<std::uint32_t> in(size.in_width * size.in_height);
    for (std::uint32_t& pixel : in) pixel = 0xFF000000u | (random() & 0xFFFFFF);
    const int pitch = size.out_width + 3;
    std::vector<std::uint32_t> part(pitch * size.out_height, 0);
    std::vector<std::uint32_t> whole(part.size(), 0);
    Enlarger enlarger(size.in_width, size.in_height, size.out_width,
                      size.out_height);
    enlarger.Enlarge(in.data(), size.in_width, part.data(), pitch);
    for (int change = 0; change < 20; ++change) {
      const ViewRect rect{static_cast<int>(random() % size.in_width),
                          static_cast<int>(random() % size.in_height),
                          static_cast<int>(1 + random() % 12),
                          static_cast<int>(1 + random() % 12)};
      for (int y = rect.y; y < std::min(rect.y + rect.height, size.in_height);
           ++y) {
        for (int x = rect.x; x < std::min(rect.x + rect.width, size.in_width);
             ++x) {
          in[y * size.in_width + x] = 0xFF000000u | (random() & 0xFFFFFF);
        }
      }
      const ViewRect out = enlarger.EnlargePart(in.data(), size.in_width,
                                                part.data(), pitch, rect);
      EXPECT_GT(out.width, 0);
      EXPECT_LE(out.width * out.height, size.out_width * size.out_height);
      Enlarger fresh(size.in_width, size.in_height, size.out_width,
                     size.out_height);
      fresh.Enlarge(in.data(), size.in_width, whole.data(), pitch);
      ASSERT_EQ(part, whole) << size.out_width << " change " << change;
    }
  }
}

TEST(Enlarger, NothingChangedNothingWritten) {
  std::vector<std::uint32_t> in(4, 0xFF123456);
  std::vector<std::uint32_t> out(16, 7);
  Enlarger enlarger(2, 2, 4, 4);
  EXPECT_EQ(enlarger.EnlargePart(in.data(), 2, out.data(), 4, {1, 1, 0, 3}),
            ViewRect{});
  EXPECT_EQ(enlarger.EnlargePart(in.data(), 2, out.data(), 4, {5, 0, 2, 2}),
            ViewRect{});
  EXPECT_EQ(out, std::vector<std::uint32_t>(16, 7));
}

}  // namespace
}  // namespace kelmor::platform::view
