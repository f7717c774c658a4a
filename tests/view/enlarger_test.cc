// Sharp enlargement into rows with padding, and its blending.
#include "platform/view/enlarger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace kelmor::platform::view {
namespace {

// New random pixels in a random rectangle of `in` (up to `most_width` x
// `most_height`, and reaching past its edges), which is returned.
ViewRect Scribble(std::mt19937& random, std::vector<std::uint32_t>& in,
                  int width, int height, int most_width, int most_height) {
  const ViewRect rect{static_cast<int>(random() % width),
                      static_cast<int>(random() % height),
                      static_cast<int>(1 + random() % most_width),
                      static_cast<int>(1 + random() % most_height)};
  for (int y = rect.y; y < std::min(rect.y + rect.height, height); ++y) {
    for (int x = rect.x; x < std::min(rect.x + rect.width, width); ++x) {
      in[y * width + x] = 0xFF000000u | (random() & 0xFFFFFF);
    }
  }
  return rect;
}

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
      const ViewRect rect =
          Scribble(random, in, size.in_width, size.in_height, 12, 12);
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

// The enlargement by its definition, one output pixel at a time: on each
// axis every input pixel repeated `factor` times (the smallest whole factor
// that reaches the output), then sampled at the output pixel's centre and
// blended linearly between the two repeated pixels around it, the weight in
// 256ths; the columns first (the alpha made opaque), then the rows.
class Reference {
 public:
  Reference(int in_width, int in_height, int out_width, int out_height)
      : columns_(Axis(in_width, out_width)),
        rows_(Axis(in_height, out_height)) {}

  std::uint32_t Pixel(const std::vector<std::uint32_t>& in, int in_width, int x,
                      int y) const {
    const Sample& column = columns_[x];
    const Sample& row = rows_[y];
    auto widened = [&](int from) {
      const std::uint32_t* line = &in[from * in_width];
      return Mix(line[column.first], line[column.second], column.weight) |
             0xFF000000u;
    };
    return Mix(widened(row.first), widened(row.second), row.weight);
  }

 private:
  struct Sample {
    int first;
    int second;
    int weight;
  };
  static std::vector<Sample> Axis(int in, int out) {
    const int factor = std::max(1, (out + in - 1) / in);
    const int repeated = in * factor;
    std::vector<Sample> samples;
    for (int i = 0; i < out; ++i) {
      const double centre = (i + 0.5) * repeated / out - 0.5;
      const double u = std::min(std::max(centre, 0.0), repeated - 1.0);
      const int low = static_cast<int>(std::floor(u));
      const int high = std::min(low + 1, repeated - 1);
      const int weight = static_cast<int>(std::lround((u - low) * 256));
      samples.push_back({low / factor, high / factor,
                         low / factor == high / factor ? 0 : weight});
    }
    return samples;
  }
  // Each byte `weight` 256ths of the way from a's to b's, rounded down.
  static std::uint32_t Mix(std::uint32_t a, std::uint32_t b, int weight) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t from = a >> shift & 0xFF;
      const std::uint32_t to = b >> shift & 0xFF;
      result |= (from * (256 - weight) + to * weight) >> 8 << shift;
    }
    return result;
  }

  std::vector<Sample> columns_;
  std::vector<Sample> rows_;
};

// Whole enlargements and parts enlarged again agree with the definition at
// the window's sizes (growing and shrinking, each axis blending or only
// repeating) and at small odd ones.
TEST(Enlarger, EveryPixelAsDefined) {
  struct Size {
    int in_width, in_height, out_width, out_height;
  };
  const Size sizes[] = {
      {320, 200, 1440, 1080}, {320, 200, 2880, 2160}, {320, 200, 1920, 1200},
      {640, 200, 1440, 1080}, {320, 200, 1000, 750},  {640, 200, 2731, 2049},
      {320, 200, 320, 200},   {320, 200, 199, 149},   {640, 200, 100, 75},
      {320, 200, 333, 250},   {320, 200, 1279, 961},  {7, 5, 23, 11},
      {9, 3, 61, 40},         {8, 8, 8, 8},           {1, 1, 5, 3},
      {16, 4, 17, 9},         {12, 2, 300, 7},        {33, 17, 16, 8}};
  std::mt19937 random(11);
  for (const Enlarger::Loops loops :
       {Enlarger::Loops::kFastest, Enlarger::Loops::kPlain}) {
    for (const Size& size : sizes) {
      std::vector<std::uint32_t> in(size.in_width * size.in_height);
      for (std::uint32_t& pixel : in) {
        pixel = 0xFF000000u | (random() & 0xFFFFFF);
      }
      const int pitch = size.out_width + 5;
      std::vector<std::uint32_t> out(pitch * size.out_height, 7);
      Enlarger enlarger(size.in_width, size.in_height, size.out_width,
                        size.out_height, loops);
      const Reference reference(size.in_width, size.in_height, size.out_width,
                                size.out_height);
      // The padding past each row stays as it was.
      auto expected = [&] {
        std::vector<std::uint32_t> pixels(out.size(), 7);
        for (int y = 0; y < size.out_height; ++y) {
          for (int x = 0; x < size.out_width; ++x) {
            pixels[y * pitch + x] = reference.Pixel(in, size.in_width, x, y);
          }
        }
        return pixels;
      };
      auto check = [&](const char* what) {
        const std::vector<std::uint32_t> want = expected();
        const auto wrong = std::mismatch(out.begin(), out.end(), want.begin());
        if (wrong.first == out.end()) return;
        const int at = static_cast<int>(wrong.first - out.begin());
        ADD_FAILURE() << what << " " << size.in_width << "x" << size.in_height
                      << " to " << size.out_width << "x" << size.out_height
                      << (loops == Enlarger::Loops::kPlain ? " (plain)" : "")
                      << " at " << at % pitch << "," << at / pitch << ": "
                      << std::hex << *wrong.first << " for " << *wrong.second;
      };
      enlarger.Enlarge(in.data(), size.in_width, out.data(), pitch);
      check("whole");
      for (int change = 0; change < 3; ++change) {
        const ViewRect rect =
            Scribble(random, in, size.in_width, size.in_height, 40, 9);
        enlarger.EnlargePart(in.data(), size.in_width, out.data(), pitch, rect);
        check("part");
      }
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
