// PNG files built in memory without a compression library (the pixels go in
// stored deflate blocks), for builds where libpng is not at hand.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/palette.h"
#include "platform/png_writer.h"

namespace kelmor::platform {

// Appends a PNG chunk: its length, `type`, `data` and their CRC.
void AppendPngChunk(std::vector<std::uint8_t>& out, std::string_view type,
                    std::span<const std::uint8_t> data);

// The CRC of a chunk's type and data, as its last four bytes hold it.
std::uint32_t PngCrc(std::span<const std::uint8_t> bytes);

// An 8-bit indexed PNG whose palette is `palette`: colour indices read back
// exactly. `pixels` holds width * height indices, row-major; a pHYs chunk
// when `aspect` is not square.
std::vector<std::uint8_t> StoredIndexedPng(int width, int height,
                                           const std::uint8_t* pixels,
                                           const std::array<Rgb, 256>& palette,
                                           PixelAspect aspect = {});

// An 8-bit RGB PNG from width * height * 3 bytes.
std::vector<std::uint8_t> StoredRgbPng(int width, int height,
                                       const std::uint8_t* rgb);

// An 8-bit RGBA PNG from width * height * 4 bytes.
std::vector<std::uint8_t> StoredRgbaPng(int width, int height,
                                        const std::uint8_t* rgba);

}  // namespace kelmor::platform
