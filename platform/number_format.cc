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

// The float that is a whole number of 256ths with at most seven significant
// digits, which is exact in decimal: the rounding to seven digits keeps it
// as it is. Written at `out` (at most 15 characters); null for any other.
char* ShortRealDigits(float magnitude, char* out) {
  double scaled = magnitude;  // magnitude * 2^places, exact
  std::uint64_t fifths = 1;   // 5^places
  for (int places = 0; places <= 8; ++places, scaled *= 2, fifths *= 5) {
    if (!(scaled < 1e7)) return nullptr;
    if (scaled != std::floor(scaled)) continue;
    char digits[16];
    char* end = std::to_chars(digits, digits + sizeof digits,
                              static_cast<std::uint64_t>(scaled) * fifths)
                    .ptr;
    const int length = static_cast<int>(end - digits);
    if (length > kSignificantDigits) return nullptr;
    if (length <= places) {
      *out++ = '.';
      out = std::fill_n(out, places - length, '0');
      return std::copy(digits, end, out);
    }
    out = std::copy(digits, end - places, out);
    if (places > 0) *out++ = '.';
    return std::copy(end - places, end, out);
  }
  return nullptr;
}

// The digits of the numbers printed on every pass (the coordinates: whole,
// or halves), written at `out` (at most 19 characters) without printf; null
// for any other.
char* ShortDigits(double magnitude, char* out) {
  if (std::floor(magnitude) == magnitude) {
    // Every whole double below 2^63 converts exactly.
    if (!(magnitude < 0x1p63)) return nullptr;
    return std::to_chars(out, out + 19, static_cast<long long>(magnitude)).ptr;
  }
  return ShortRealDigits(static_cast<float>(magnitude), out);
}

}  // namespace

std::size_t FormatShortNumber(double value, NumberText& text) {
  // The sign, at most 19 digits and the point, the space.
  char* const digits = text.data() + 1;
  char* end = ShortDigits(std::fabs(value), digits);
  if (!end) return 0;
  const bool zero = end == digits + 1 && digits[0] == '0';
  text[0] = value < 0 && !zero ? '-' : ' ';
  *end++ = ' ';
  return static_cast<std::size_t>(end - text.data());
}

std::string FormatNumber(double value) {
  NumberText text;
  if (const std::size_t size = FormatShortNumber(value, text)) {
    return std::string(text.data(), size);
  }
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
