// Sharp enlargement into rows with padding, and its blending.
#include "platform/view/enlarger.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kelmor::platform::view
