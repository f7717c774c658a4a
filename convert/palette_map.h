// Mapping a decoded PNG onto the display's 256 colours.
#pragma once

#include "convert/display_colors.h"
#include "convert/indexed_image.h"
#include "convert/png_decode.h"

namespace kelmor::convert {

// The display colour index of every pixel. A palette image with the
// display's palette keeps its indices; any other image is mapped onto the
// nearest display colours in OKLab, with Floyd-Steinberg dithering in linear
// light only when `dither`. A fully transparent pixel becomes colour 0; a
// partly transparent one is first blended over black. Where the display
// palette holds a colour more than once, the lowest index is used.
IndexedImage MapToDisplay(const DecodedPng& image, bool dither);

}  // namespace kelmor::convert
