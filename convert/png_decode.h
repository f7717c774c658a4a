// Reading a PNG from its bytes: any colour type and bit depth, as 8-bit RGBA,
// and for a palette image also its indices and palette.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/palette.h"

namespace kelmor::convert {

struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, straight alpha
  bool indexed = false;
  // For a palette image: one index a pixel, and the palette's colours and
  // opacities (256 entries, those the file lacks black and opaque).
  std::vector<std::uint8_t> indices;
  std::vector<platform::Rgb> palette;
  std::vector<std::uint8_t> palette_alpha;
  int palette_size = 0;  // the entries the file gives
};

// Called with the size from the file's header before any pixel is decoded;
// it throws to refuse the size.
using SizeCheck = std::function<void(int width, int height)>;

// Throws Refusal: "not a PNG", "damaged PNG (...)", or what `check` throws.
DecodedPng DecodePng(std::span<const std::uint8_t> bytes,
                     const SizeCheck& check);

}  // namespace kelmor::convert
