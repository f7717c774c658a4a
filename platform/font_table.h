// The glyph table generated at build time from the console font.
#pragma once

#include <array>

#include "platform/font.h"

namespace kelmor::platform {

// Indexed by code page 437 code.
const std::array<Glyph, 256>& Cp437Glyphs();

}  // namespace kelmor::platform
