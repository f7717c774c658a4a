// Mapping a decoded PNG onto the display's 256 colours.
#pragma once

#include <array>
#include <cstdint>

#include "convert/indexed_image.h"
#include "convert/png_decode.h"
#include "platform/palette.h"

namespace kelmor::convert {

// Whether the palette image's colours are the display's own, entry for entry
// (a shorter palette than 256 entries included).
bool HasDisplayPalette(const DecodedPng& image);

// The display colour index of every pixel. A palette image with the
// display's palette keeps its indices; any other image is mapped onto the
// display colours by libimagequant, the whole display palette fixed, with
// Floyd-Steinberg dithering only when `dither`. A fully transparent pixel
// becomes colour 0; a partly transparent one is first blended over black.
// Where the display palette holds a colour more than once, the lowest index
// is used. Throws Refusal when libimagequant fails.
IndexedImage MapToDisplay(const DecodedPng& image, bool dither);

// The lowest index of the display colour nearest to `colour` (exact colours
// give their own lowest index).
std::uint8_t NearestDisplayIndex(platform::Rgb colour);

}  // namespace kelmor::convert
