// PNG files of the screen: indexed with the display palette, or true colour.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/palette.h"

namespace kelmor::platform {

// An 8-bit indexed PNG whose palette is `palette`, so that colour indices
// read back exactly. Throws std::runtime_error when the file cannot be
// written.
void WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     const std::uint8_t* pixels,
                     const std::array<Rgb, 256>& palette);

// An 8-bit RGB PNG from width * height * 3 bytes.
void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::uint8_t* rgb);

// An 8-bit RGBA PNG from width * height * 4 bytes.
void WriteRgbaPng(const std::filesystem::path& path, int width, int height,
                  const std::uint8_t* rgba);

// The bytes of the PNG files above, for callers that write them themselves.
// Throw std::runtime_error when libpng refuses.
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           const std::uint8_t* pixels,
                                           const std::array<Rgb, 256>& palette);
std::vector<std::uint8_t> EncodeRgbPng(int width, int height,
                                       const std::uint8_t* rgb);

}  // namespace kelmor::platform
