// The number format of printed numbers.
#include "platform/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace kelmor::platform {
namespace {

// Checks how FormatNumber turns a double into printed text, and how FormatShortNumber writes the
// same text into a caller's buffer for a narrower set of values. The tables pair a value with its
// expected text; in the last one a null text means that a size of 0 is expected instead. The
// expected texts share one shape: a minus or a space, the digits without a 0 before a leading
// point, and one space at the end.
struct Case {
  double value;
  const char* text;
};

TEST(FormatNumber, SignDigitsAndOneSpace) {
  for (Case c : {Case{5, " 5 "},
                 {-3, "-3 "},
                 {0, " 0 "},
                 {-0.0, " 0 "},
                 {217, " 217 "},
                 {-51, "-51 "},
                 {12.5, " 12.5 "},
                 {-12.5, "-12.5 "},
                 {0.5, " .5 "},
                 {-0.5, "-.5 "},
                 {267.5, " 267.5 "},
                 {0.25, " .25 "}}) {
    EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
  }
}

// 16777217 is 2^24 + 1, which a float cannot hold, so whole values must not pass through one on
// the way. 2^63 and 1e20 do not fit a signed 64-bit integer either, so they need another way to
// their digits.
TEST(FormatNumber, WholeValuesShowAllTheirDigits) {
  for (Case c : {Case{58884, " 58884 "},
                 {16777217, " 16777217 "},
                 {-123456789, "-123456789 "},
                 {2147483647, " 2147483647 "},
                 {1e15, " 1000000000000000 "},
                 // Either side of 2^63.
                 {9223372036854774784.0, " 9223372036854774784 "},
                 {9223372036854775808.0, " 9223372036854775808 "},
                 {1e20, " 100000000000000000000 "}}) {
    EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
  }
}

// Digits count from the first one that is not zero, so 0.00012345678 keeps 1234568 after its
// zeros. 0.999999999 is nearest to 1 as a float and so prints as a whole number.
TEST(FormatNumber, RealsShowAtMostSevenSignificantDigitsOfTheFloat) {
  for (Case c : {Case{1.0f / 3.0f, " .3333333 "},
                 {2.0f / 3.0f, " .6666667 "},
                 {0.1f, " .1 "},
                 {-0.1f, "-.1 "},
                 {1234.5678f, " 1234.568 "},
                 {123456.7f, " 123456.7 "},
                 {1234567.5f, " 1234568 "},
                 {0.001f, " .001 "},
                 {0.00012345678, " .0001234568 "},
                 {99.99999f, " 99.99999 "},
                 {0.999999999, " 1 "}}) {
    EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
  }
}

TEST(FormatNumber, TrailingZerosAreDropped) {
  for (Case c : {Case{1.5, " 1.5 "},
                 {100.25, " 100.25 "},
                 {10.5, " 10.5 "},
                 {-0.125, "-.125 "}}) {
    EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
  }
}

// Numbers of a few binary places (the shown coordinates are halves) against
// printf's seven significant digits, with its 0 before the point dropped.
TEST(FormatNumber, FewBinaryPlacesAsPrintfShowsThem) {
  auto printf_text = [](double value) {
    char buffer[64];
    // The smallest value tried is 1/4096, about 0.000244, and those from 1e7 on are skipped, so
    // %.7g never switches to an exponent here.
    std::snprintf(buffer, sizeof buffer, "%.7g", std::fabs(value));
    std::string digits = buffer;
    if (digits.starts_with("0.")) digits.erase(0, 1);
    return (value < 0 ? "-" : " ") + digits + " ";
  };
  for (const int places : {1, 2, 3, 5, 8, 9, 12}) {
    for (const double whole : {0.0, 1.0, 9.0, 57.0, 639.0, 12345.0, 99999.0,
                               999999.0, 1234567.0, 9999999.0}) {
      for (int part = 1; part < 64; part += 3) {
        // With 3 places and part 13, 13 % 8 = 5 and the fraction is 5/8 = .625. A remainder of 0
        // gives a whole number, which the next line skips.
        const double value = whole + std::ldexp(part % (1 << places), -places);
        if (value == std::floor(value)) continue;
        for (const double signed_value : {value, -value}) {
          const float shown = static_cast<float>(signed_value);
          // The float may have lost the fraction: 9999999.5 becomes 10000000, which printf would
          // show as 1e+07.
          if (shown == std::floor(shown) || std::fabs(shown) >= 1e7) continue;
          EXPECT_EQ(FormatNumber(shown), printf_text(shown)) << shown;
        }
      }
    }
  }
}

// The numbers of every pass are written without the heap, as FormatNumber
// writes them; any other is left to FormatNumber.
TEST(FormatShortNumber, WritesThePassNumbersAndRefusesTheRest) {
  for (Case c : {Case{0, " 0 "},
                 {-0.0, " 0 "},
                 {267, " 267 "},
                 {-51, "-51 "},
                 {133.5, " 133.5 "},
                 {-0.5, "-.5 "},
                 {1.0 / 256, " .00390625 "},
                 {9999999.5, nullptr},  // eight digits
                 {1.0 / 512, nullptr},  // nine binary places
                 {1.0 / 3, nullptr},
                 {0.1, nullptr},
                 {0x1p63, nullptr},
                 {-0x1p63 + 1024, "-9223372036854774784 "},
                 {INFINITY, nullptr},
                 {NAN, nullptr}}) {
    NumberText text;
    // The size is the only mark of the text's end, so the string is built from it and not from a
    // terminator.
    const std::size_t size = FormatShortNumber(c.value, text);
    if (c.text) {
      EXPECT_EQ(std::string(text.data(), size), c.text) << c.value;
      EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
    } else {
      EXPECT_EQ(size, 0u) << c.value;
    }
  }
}

}  // namespace
}  // namespace kelmor::platform
