// The one image store: every picture between screen and disk passes through
// it as an image block (width in bits, height, then one byte a pixel).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelmor::storage {

inline constexpr std::size_t kWorkBufferSize = 58884;
using WorkBuffer = std::array<std::uint8_t, kWorkBufferSize>;

}  // namespace kelmor::storage
