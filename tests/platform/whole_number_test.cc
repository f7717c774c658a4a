// Whole numbers as the command lines take them.
#include "platform/whole_number.h"

#include <gtest/gtest.h>

namespace kelmor::platform {
namespace {

TEST(ParsePositive, DigitsAloneFromOneToTheMost) {
  struct Case {
    const char* text;
    int most;
    std::optional<int> value;
  };
  const Case cases[] = {
      {"1", 16, 1},
      {"16", 16, 16},
      {"007", 16, 7},
      {"17", 16, std::nullopt},
      {"0", 16, std::nullopt},
      {"", 16, std::nullopt},
      {"+2", 16, std::nullopt},
      {"-2", 16, std::nullopt},
      {" 2", 16, std::nullopt},
      {"2 ", 16, std::nullopt},
      {"2x", 16, std::nullopt},
      {"1e1", 16, std::nullopt},
      {"2147483647", std::numeric_limits<int>::max(), 2147483647},
      {"2147483648", std::numeric_limits<int>::max(), std::nullopt},
      {"99999999999999999999", std::numeric_limits<int>::max(), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParsePositive(c.text, c.most), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace kelmor::platform
