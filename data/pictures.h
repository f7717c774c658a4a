// The shipped pictures composed from the source art: the toolbox and the
// sixteen colour pages, each an image drawn at a fixed screen position.
#pragma once

#include <string>

#include "data/art.h"

namespace kelmor::data {

inline constexpr int kPageCount = 16;

// The toolbox: twelve buttons, the confirmation area below them; drawn at
// (0,0).
Image ComposeToolbox(const ArtLibrary& art);
// Colour page `page` (0..15): the two page arrows, the sixteen colours
// 16 * page .. 16 * page + 15 as swatches, the page's letter; drawn at
// (50,144).
Image ComposePage(const ArtLibrary& art, int page);

// "DEFAULT0.PAL" .. "DEFAULTF.PAL".
std::string PageFileName(int page);

}  // namespace kelmor::data
