// The default palette's landmark entries.
#include "platform/palette.h"

#include <gtest/gtest.h>

namespace kelmor::platform {
namespace {

// Compares chosen entries of DefaultPalette with fixed RGB values and names the index that
// differs. Neighbours such as 15 and 16, white then black, make a table shifted by one place fail.
TEST(DefaultPalette, LandmarkEntries) {
  struct Case {
    int index;
    Rgb rgb;
  };
  const auto& p = DefaultPalette();
  for (Case c : {
           Case{0, {0, 0, 0}},
           {7, {170, 170, 170}},
           {8, {85, 85, 85}},
           {15, {255, 255, 255}},
           {16, {0, 0, 0}},
           {31, {255, 255, 255}},
           {32, {0, 0, 255}},
           {40, {255, 0, 0}},
           {104, {0, 0, 113}},
           {176, {0, 0, 65}},
           {247, {45, 49, 65}},
           {248, {0, 0, 0}},
       }) {
    EXPECT_EQ(p[c.index], c.rgb) << "colour " << c.index;
  }
}

}  // namespace
}  // namespace kelmor::platform
