// The colour spaces and the CIEDE2000 difference behind the palette mapping.
#include "convert/color_space.h"

#include <gtest/gtest.h>

namespace kelmor::convert {
namespace {

// Pairs with their published CIEDE2000 differences (Sharma, Wu and Dalal,
// 2005), chosen across the formula's branches: blue hues, a neutral grey,
// large differences, hues either side of 0 degrees.
TEST(DeltaE2000Test, MatchesThePublishedPairs) {
  struct Pair {
    CieLab x, y;
    double delta;
  };
  const Pair pairs[] = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
      {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
      {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
      {{50.0, 2.5, 0.0}, {61.0, -5.0, 29.0}, 22.8977},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const Pair& pair : pairs) {
    EXPECT_NEAR(DeltaE2000(pair.x, pair.y), pair.delta, 1e-4) << pair.delta;
    EXPECT_NEAR(DeltaE2000(pair.y, pair.x), pair.delta, 1e-4) << pair.delta;
  }
}

TEST(DeltaE2000Test, SrgbColoursGoThroughCieLab) {
  EXPECT_EQ(DeltaE2000(platform::Rgb{48, 112, 192}, {48, 112, 192}), 0.0);
  const CieLab white = ToCieLab(ToLinear(platform::Rgb{255, 255, 255}));
  EXPECT_NEAR(white.l, 100.0, 1e-3);
  EXPECT_NEAR(white.a, 0.0, 1e-3);
  EXPECT_NEAR(white.b, 0.0, 1e-3);
  // The pair of the flat-blue case: a blue against the palette's bright blue.
  EXPECT_NEAR(DeltaE2000(platform::Rgb{48, 112, 192}, {0, 125, 255}), 8.0, 0.1);
}

TEST(OkLabTest, GreysHaveNoHueAndWhiteIsOne) {
  for (int v : {0, 1, 60, 128, 255}) {
    const auto u = static_cast<std::uint8_t>(v);
    const OkLab grey = ToOkLab(platform::Rgb{u, u, u});
    EXPECT_NEAR(grey.a, 0.0f, 1e-4f) << v;
    EXPECT_NEAR(grey.b, 0.0f, 1e-4f) << v;
  }
  EXPECT_NEAR(ToOkLab(platform::Rgb{255, 255, 255}).l, 1.0f, 1e-4f);
  EXPECT_NEAR(LinearFromSrgb(128), 0.2158605f, 1e-6f);
}

}  // namespace
}  // namespace kelmor::convert
