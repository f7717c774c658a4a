// Reading a fuzzer's bytes as the values a target needs; past the end every
// value is zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelmor::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  std::uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  std::uint16_t Word() {
    return static_cast<std::uint16_t>(Byte() | Byte() << 8);
  }
  // A coordinate-like real: mostly near the screen, halves included, now
  // and then far off it.
  double Real() {
    const auto word = static_cast<std::int16_t>(Word());
    return Byte() & 1 ? word / 2.0 : word % 400 - 40 + (word & 1) * 0.5;
  }
  std::string_view Rest() {
    std::string_view rest = rest_;
    rest_ = {};
    return rest;
  }
  bool empty() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

}  // namespace kelmor::fuzz
