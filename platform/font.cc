// The glyphs of code page 437.
#include "platform/font.h"

#include "platform/font_table.h"

namespace kelmor::platform {

const Glyph& GlyphFor(std::uint8_t code) { return Cp437Glyphs()[code]; }

}  // namespace kelmor::platform
