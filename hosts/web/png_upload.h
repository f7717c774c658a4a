// PNG uploads for the page, which has no libpng: what the file's chunks say,
// the copy of it that the browser decodes, and the decoded image made of the
// browser's pixels. Plain logic, no browser.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "convert/png_decode.h"
#include "platform/palette.h"

namespace kelmor::web {

struct PngLayout {
  int width = 0;
  int height = 0;
  int color_type = 0;                       // 3 for a palette image
  std::vector<platform::Rgb> palette;       // the PLTE entries
  std::vector<std::uint8_t> palette_alpha;  // a palette image's tRNS entries
  bool indexed() const { return color_type == 3; }
};

// The header, palette and transparency of a PNG file. Throws
// convert::Refusal: "not a PNG", or "damaged PNG (...)" for a file whose
// chunks are cut short, whose header is invalid or whose palette is missing.
PngLayout ReadPngLayout(std::span<const std::uint8_t> bytes);

// The file for the browser to decode: its chunks that could change colours
// (gamma, chromaticities, colour profiles) left out, and for a palette image
// the palette made greys (entry i is i, i, i) and the transparency left out,
// so that each decoded pixel's red value is its index.
std::vector<std::uint8_t> ForBrowserDecode(std::span<const std::uint8_t> bytes,
                                           const PngLayout& layout);

// The image from the browser's straight-alpha RGBA pixels (width * height *
// 4 bytes) of the file ForBrowserDecode gave.
convert::DecodedPng FromBrowserPixels(const PngLayout& layout,
                                      std::vector<std::uint8_t> rgba);

}  // namespace kelmor::web
