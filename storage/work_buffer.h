// The one image store: every picture between screen and disk passes through
// it as an image block (width in bits, height, then one byte a pixel).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelmor::storage {

inline constexpr std::size_t kWorkBufferSize = 58884;
using WorkBuffer = std::array<std::uint8_t, kWorkBufferSize>;

// The canvas rectangle, bounds included: both the pencil's clip rectangle
// and the block stored as the undo picture and the scratch copy.
inline constexpr int kCanvasLeft = 51;
inline constexpr int kCanvasTop = 1;
inline constexpr int kCanvasRight = 318;
inline constexpr int kCanvasBottom = 134;

}  // namespace kelmor::storage
