// The number format of printed numbers.
#include "platform/number_format.h"

#include <charconv>
#include <cmath>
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

// The float's value rounded to seven significant digits, laid out without an
// exponent.
std::string RealDigits(float magnitude) {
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
  return (negative ? "-" : " ") + digits + " ";
}

}  // namespace kelmor::platform
