// The 8 x 8 glyphs of code page 437, converted from a console font at build
// time.
#pragma once

#include <array>
#include <cstdint>

namespace kelmor::platform {

// Eight rows of eight pixels, bit 7 the leftmost.
using Glyph = std::array<std::uint8_t, 8>;

// The glyph shown for a code page 437 code.
const Glyph& GlyphFor(std::uint8_t code);

}  // namespace kelmor::platform
