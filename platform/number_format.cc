// The number format of printed numbers.
#include "platform/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace kelmor::platform {
namespace {

constexpr int kSignificantDigits = 7;

std::string WholeDigits(double magnitude) {
  // Every whole double below 2^63 converts exactly; to_chars is much
  // quicker than printf for the coordinates printed on every pass.
  if (magnitude < 0x1p63) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits,
                             static_cast<long long>(magnitude))
                   .ptr;
    return std::string(digits, end);
  }
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
  return buffer;
}

// The digits of a float that is a whole number of 256ths (the shown
// coordinates are halves) with at most seven significant digits, which is
// exact in decimal: the rounding to seven digits keeps it as it is. Empty for
// any other.
std::string ShortDigits(float magnitude) {
  double scaled = magnitude;  // magnitude * 2^places, exact
  std::uint64_t fifths = 1;   // 5^places
  for (int places = 0; places <= 8; ++places, scaled *= 2, fifths *= 5) {
    if (scaled >= 1e7) return {};
    if (scaled != std::floor(scaled)) continue;
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits,
                              static_cast<std::uint64_t>(scaled) * fifths)
                    .ptr;
    const int length = static_cast<int>(end - digits);
    if (length > kSignificantDigits) return {};
    char text[16];  // a point, up to seven zeros and seven digits
    char* out = text;
    if (length <= places) {
      *out++ = '.';
      out = std::fill_n(out, places - length, '0');
      out = std::copy(digits, end, out);
    } else {
      out = std::copy(digits, end - places, out);
      if (places > 0) *out++ = '.';
      out = std::copy(end - places, end, out);
    }
    return std::string(text, out);
  }
  return {};
}

// The float's value rounded to seven significant digits, laid out without an
// exponent.
std::string RealDigits(float magnitude) {
  if (std::string digits = ShortDigits(magnitude); !digits.empty()) {
    return digits;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1,
                static_cast<double>(magnitude));
  std::string_view text(buffer);
  std::size_t e = text.find('e');
  std::string digits =
      std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
  int exponent = std::atoi(buffer + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (exponent < 0) return "." + std::string(-exponent - 1, '0') + digits;
  std::size_t whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole)
    return digits + std::string(whole - digits.size(), '0');
  return digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace

std::string FormatNumber(double value) {
  double magnitude = std::fabs(value);
  std::string digits;
  if (!std::isfinite(magnitude)) {
    digits = std::isnan(magnitude) ? "nan" : "inf";
  } else if (std::floor(magnitude) == magnitude) {
    digits = WholeDigits(magnitude);
  } else {
    digits = RealDigits(static_cast<float>(magnitude));
  }
  bool negative = value < 0 && digits != "0";
  std::string text(1, negative ? '-' : ' ');
  text += digits;
  text += ' ';
  return text;
}

}  // namespace kelmor::platform
