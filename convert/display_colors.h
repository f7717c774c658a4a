// The display-colour rules every PNG reader shares: which images keep their
// indices, what transparency gives, and the nearest display colour. Plain
// logic without libpng, so that the page builds it too.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/color_space.h"
#include "convert/indexed_image.h"
#include "convert/png_decode.h"
#include "platform/palette.h"

namespace kelmor::convert {

// Whether the palette image's colours are the display's own, entry for entry
// (a shorter palette than 256 entries included).
bool HasDisplayPalette(const DecodedPng& image);

// The indices of an image with the display palette, a fully transparent
// entry's pixels made colour 0.
IndexedImage KeepDisplayIndices(const DecodedPng& image);

// The lowest index of the display colour nearest to `color` in OKLab, where
// distances follow what the eye sees (exact colours give their own lowest
// index).
std::uint8_t NearestDisplayIndex(platform::Rgb color);
std::uint8_t NearestDisplayIndex(const OkLab& color);

// Every pixel of `rgba` made opaque, blended over black by its alpha.
std::vector<std::uint8_t> OverBlack(const std::vector<std::uint8_t>& rgba);

// A palette image's RGBA pixels from its indices and palette.
void ExpandIndices(DecodedPng& image);

// Without dithering: the display palette's indices kept, any other image
// each pixel (blended over black) to its nearest display colour, a fully
// transparent pixel colour 0.
IndexedImage MapNearestDisplay(const DecodedPng& image);

}  // namespace kelmor::convert
