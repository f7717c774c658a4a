// Whole numbers as the command lines and the input scripts write them.
#include "platform/whole_number.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelmor::platform {
namespace {

// Runs ParseWholeNumber over texts with a range each and expects the number or no value. Both
// bounds belong to the range. Leading zeros are taken at any length tried, while an empty text, a
// sign, a space or a letter is refused. 2147483648, one past the largest int, gives no value
// rather than a wrapped one.
TEST(ParseWholeNumber, DigitsAloneFromTheLeastToTheMost) {
  struct Case {
    const char* text;
    int least;
    int most;
    std::optional<int> value;
  };
  constexpr int kMost = std::numeric_limits<int>::max();
  const Case cases[] = {
      {"1", 1, 16, 1},
      {"16", 1, 16, 16},
      {"007", 1, 16, 7},
      {"17", 1, 16, std::nullopt},
      {"0", 1, 16, std::nullopt},
      {"", 1, 16, std::nullopt},
      {"+2", 1, 16, std::nullopt},
      {"-2", 1, 16, std::nullopt},
      {" 2", 1, 16, std::nullopt},
      {"2 ", 1, 16, std::nullopt},
      {"2x", 1, 16, std::nullopt},
      {"1e1", 1, 16, std::nullopt},
      {"2147483647", 1, kMost, 2147483647},
      {"2147483648", 1, kMost, std::nullopt},
      {"99999999999999999999", 1, kMost, std::nullopt},
      {"0", 0, 639, 0},
      {"0000000000639", 0, 639, 639},
      {"640", 0, 639, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseWholeNumber(c.text, c.least, c.most), c.value)
        << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace kelmor::platform
