// The steps at which the browser lays out canvas pixels on whole device
// pixels.
#include "hosts/web/device_pixels.h"

#include <gtest/gtest.h>

#include <utility>

namespace kelmor::web {
namespace {

TEST(DevicePixels, AStepIsTheFewestPixelsThatAreWholeCssPixels) {
  // Whole ratios, the usual fractional ones, a browser zoom's ratio as a
  // float, ratios below 1, and ones with no step of 16 pixels or fewer.
  const std::pair<double, int> cases[] = {
      {1, 1},   {1.25, 5}, {1.5, 3},      {1.75, 7}, {1.100000023841858, 11},
      {0.5, 1}, {0.8, 4},  {1 / 0.9, 10}, {1.3, 13}, {1.0625, 0},
      {0, 0}};
  for (const auto& [ratio, step] : cases) {
    EXPECT_EQ(WholeCssStep(ratio), step) << ratio;
  }
}

}  // namespace
}  // namespace kelmor::web
