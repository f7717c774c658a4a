// Rounding of reals to pixels, and key names.
#include "platform/rounding.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace kelmor::platform {
namespace {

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

TEST(RoundHalfEven, SaturatesOutsideTheIntRange) {
  EXPECT_EQ(RoundHalfEven(1e20), std::numeric_limits<int>::max());
  EXPECT_EQ(RoundHalfEven(-1e20), std::numeric_limits<int>::min());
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
  EXPECT_EQ(*KeyCodeForName("Up"), std::string("\0H", 2));
  EXPECT_EQ(*KeyCodeForName("F11"), std::string("\0\x85", 2));
  EXPECT_FALSE(KeyCodeForName("Hyper"));
  EXPECT_FALSE(KeyCodeForName(""));
}

}  // namespace
}  // namespace kelmor::platform
