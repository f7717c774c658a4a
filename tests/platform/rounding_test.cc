// Rounding of reals to pixels, and key names.
#include "platform/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/keys.h"

namespace kelmor::platform {
namespace {

// Checks RoundHalfEven first against fixed results, then against RoundHalfEvenAnyValue on values
// around many halves, and last that key names and key codes map back to each other. A half goes to
// the even neighbour, so 50.5 gives 50 and 51.5 gives 52.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double in;
    int out;
  };
  for (Case c : {Case{50.5, 50},
                 {51.5, 52},
                 {319.5, 320},
                 {-0.5, 0},
                 {-1.5, -2},
                 {0.49, 0},
                 {12.51, 13},
                 {-2.5, -2}}) {
    EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  }
}

// Converting 1e20 straight to int is undefined in C++, so the range has to be checked before the
// conversion.
TEST(RoundHalfEven, SaturatesOutsideTheIntRange) {
  EXPECT_EQ(RoundHalfEven(1e20), std::numeric_limits<int>::max());
  EXPECT_EQ(RoundHalfEven(-1e20), std::numeric_limits<int>::min());
}

// The inline rounding gives what the library's nearbyint gives, on either
// side of every half, of the bound where it hands over, and at zero.
TEST(RoundHalfEven, InlineRoundingAgreesWithTheLibrary) {
  std::vector<double> values = {
      0.0,     -0.0,         1e-300,       -1e-300,       0x1p30,
      -0x1p30, 2147483647.4, 2147483647.5, -2147483648.5, NAN};
  // 4503599627370495.5 is 2^52 - 0.5, the largest double that still has a fraction.
  for (const double base : {0.5, 1.5, 2.5, 50.5, 319.5, 639.5, 8388607.5,
                            4503599627370495.5, 0x1p30 - 0.5, 0x1p29 + 0.5}) {
    for (const double sign : {1.0, -1.0}) {
      // Stepping towards 0 and towards twice the half reaches both neighbours for either sign.
      const double half = sign * base;
      values.insert(values.end(), {half, std::nextafter(half, 0.0),
                                   std::nextafter(half, 2 * half)});
    }
  }
  for (const double value : values) {
    EXPECT_EQ(RoundHalfEven(value), RoundHalfEvenAnyValue(value)) << value;
  }
}

TEST(Keys, NamesAndCodesRoundTrip) {
  for (const char* name :
       {"Enter", "Escape", "Backspace", "Tab",  "Space", "Up",  "Down", "Left",
        "Right", "Home",   "End",       "PgUp", "PgDn",  "Ins", "Del",  "F1",
        "F10",   "F12",    "a",         "Z",    "7",     "#"}) {
    auto code = KeyCodeForName(name);
    ASSERT_TRUE(code) << name;
    EXPECT_EQ(KeyNameForCode(*code), name);
  }
  // Codes of special keys begin with a NUL, so they need an explicit length of 2; a plain literal
  // would give an empty string.
  EXPECT_EQ(*KeyCodeForName("Up"), std::string("\0H", 2));
  EXPECT_EQ(*KeyCodeForName("F11"), std::string("\0\x85", 2));
  EXPECT_FALSE(KeyCodeForName("Hyper"));
  EXPECT_FALSE(KeyCodeForName(""));
}

}  // namespace
}  // namespace kelmor::platform
