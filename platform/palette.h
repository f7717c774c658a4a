// The standard VGA default palette of the 256-colour mode, 8 bits a channel.
#pragma once

#include <array>
#include <cstdint>

namespace kelmor::platform {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Entry i is colour index i; the 6-bit DAC values scaled as v * 255 / 63,
// rounded.
const std::array<Rgb, 256>& DefaultPalette();

}  // namespace kelmor::platform
