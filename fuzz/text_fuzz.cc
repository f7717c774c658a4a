// The line input's items and the number format: an item is a piece of its
// line, unquoted items hold no comma and end in no space; a formatted number
// is a sign position, digits with at most one point, and one space, and
// reads back as the single-precision value to seven significant digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/number_format.h"

namespace kelmor::fuzz {
namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void LineItem(std::string_view line) {
  std::optional<std::string> item = platform::TakeLineItem(line);
  if (!item) return;
  Require(line.find(*item) != std::string_view::npos);
  const std::size_t first = line.find_first_not_of(" \t\n");
  const bool quoted = first != std::string_view::npos && line[first] == '"';
  Require(item->find('"') == std::string::npos || !quoted);
  if (!quoted) {
    Require(item->find(',') == std::string::npos);
    Require(item->empty() || item->back() != ' ');
  }
}

void Number(double value) {
  const std::string text = platform::FormatNumber(value);
  Require(text.size() >= 3 && text.back() == ' ');
  Require(text[0] == ' ' || text[0] == '-');
  if (!std::isfinite(value)) return;
  const std::string digits = text.substr(1, text.size() - 2);
  Require(digits.find_first_not_of("0123456789.") == std::string::npos);
  Require(digits.find('.') == digits.rfind('.'));
  Require(digits.back() != '.');
  const double magnitude = std::fabs(value);
  if (magnitude < 1e-30 || magnitude > 1e30) return;
  const double back = std::strtod(digits.c_str(), nullptr);
  const double expected = std::floor(magnitude) == magnitude
                              ? magnitude
                              : static_cast<float>(magnitude);
  Require(std::fabs(back - expected) <= expected * 1e-6);
}

}  // namespace
}  // namespace kelmor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kelmor::fuzz;
  LineItem(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size >= sizeof(double)) {
    double value;
    std::memcpy(&value, data, sizeof value);
    Number(value);
    float single;
    std::memcpy(&single, data, sizeof single);
    Number(single);
  }
  return 0;
}
