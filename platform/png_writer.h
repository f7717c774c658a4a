// PNG files of the screen: indexed with the display palette, or true colour.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/palette.h"

namespace kelmor::platform {

// An 8-bit indexed PNG whose palette is `palette`, so that colour indices
// read back exactly. Throws std::runtime_error when the file cannot be
// written.
void WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     const std::uint8_t* pixels,
                     const std::array<Rgb, 256>& palette);

// The same into a file already open for writing, which stays open. Throws
// std::runtime_error when the writing fails.
void WriteIndexedPng(std::FILE* file, int width, int height,
                     const std::uint8_t* pixels,
                     const std::array<Rgb, 256>& palette);

// An 8-bit RGB PNG from width * height * 3 bytes.
void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::uint8_t* rgb);

}  // namespace kelmor::platform
