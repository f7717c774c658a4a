// Spot checks of the glyphs converted from the console font.
#include "platform/font.h"

#include <gtest/gtest.h>

namespace kelmor::platform {
namespace {

bool Blank(const Glyph& glyph) {
  for (std::uint8_t row : glyph) {
    if (row != 0) return false;
  }
  return true;
}

TEST(Glyphs, BlankAndFullCells) {
  EXPECT_TRUE(Blank(GlyphFor(0)));
  EXPECT_TRUE(Blank(GlyphFor(' ')));
  EXPECT_TRUE(Blank(GlyphFor(0xFF)));  // no-break space
  EXPECT_EQ(GlyphFor(0xDB),
            Glyph({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(GlyphFor(0xDC), Glyph({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(GlyphFor(0xDF), Glyph({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
  EXPECT_EQ(GlyphFor(0xDD),
            Glyph({0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}));
}

TEST(Glyphs, EveryPrintableCharacterIsDrawnAndDistinct) {
  for (int code = 0x21; code < 0x7F; ++code) {
    EXPECT_FALSE(Blank(GlyphFor(code))) << code;
    for (int other = 0x21; other < code; ++other) {
      EXPECT_NE(GlyphFor(code), GlyphFor(other)) << code << " " << other;
    }
  }
}

TEST(Glyphs, CodePageGraphicsComeFromTheFont) {
  // Horizontal line: one full row, the rest empty; vertical line: one column.
  const Glyph& horizontal = GlyphFor(0xC4);
  int full_rows = 0;
  for (std::uint8_t row : horizontal) full_rows += row == 0xFF;
  EXPECT_EQ(full_rows, 1);
  const Glyph& vertical = GlyphFor(0xB3);
  for (std::uint8_t row : vertical) EXPECT_EQ(row, vertical[0]);
  EXPECT_NE(vertical[0], 0);
  EXPECT_FALSE(Blank(GlyphFor(0xE0)));  // alpha
  EXPECT_NE(GlyphFor(0xE0), GlyphFor('a'));
}

// Cent, yen and right guillemet, which the main font lacks, come from a
// second font: every code shows its own glyph, none the box outline that
// stands in for a missing one.
TEST(Glyphs, EveryCodeShowsItsOwnGlyph) {
  const Glyph box = {0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00};
  for (int code = 1; code < 256; ++code) {
    EXPECT_NE(GlyphFor(code), box) << code;
  }
  const int extra[] = {0x9B, 0x9D, 0xAF};
  for (int code : extra) {
    EXPECT_FALSE(Blank(GlyphFor(code))) << code;
    for (int other = 0x20; other < 0x7F; ++other) {
      EXPECT_NE(GlyphFor(code), GlyphFor(other)) << code << " " << other;
    }
  }
  EXPECT_NE(GlyphFor(0x9B), GlyphFor(0x9D));
  EXPECT_NE(GlyphFor(0x9B), GlyphFor(0xAF));
  EXPECT_NE(GlyphFor(0x9D), GlyphFor(0xAF));
  EXPECT_NE(GlyphFor(0xAF), GlyphFor(0xAE));  // the left guillemet
  EXPECT_NE(GlyphFor(0x9B), GlyphFor('c'));
  EXPECT_NE(GlyphFor(0x9D), GlyphFor('Y'));
}

}  // namespace
}  // namespace kelmor::platform
