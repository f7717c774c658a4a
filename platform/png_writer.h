// PNG files of the screen: indexed with the display palette, or true colour.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <numeric>
#include <vector>

#include "platform/palette.h"

namespace kelmor::platform {

// The shape of a pixel as pixels per unit across and down (a pHYs chunk
// with no unit): {6, 5} is a pixel 1.2 times as tall as wide.
struct PixelAspect {
  int across = 1;
  int down = 1;
  friend bool operator==(const PixelAspect&, const PixelAspect&) = default;
};

// The pixel shape of a screen `pixel_width` pixels wide and 200 tall shown
// as a 4:3 picture: 5 : 6 for 320, 5 : 12 for the text screen's 640.
inline PixelAspect FourByThreeAspect(int pixel_width) {
  // A pixel is 4 / width wide and 3 / 200 tall.
  const int across = 3 * pixel_width;
  const int down = 4 * 200;
  const int common = std::gcd(across, down);
  return {across / common, down / common};
}

// An 8-bit indexed PNG whose palette is `palette`, so that colour indices
// read back exactly, with a pHYs chunk when `aspect` is not square. Throws
// std::runtime_error when the file cannot be written. For the build's
// generators; the programs write their files through storage's writer.
void WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     const std::uint8_t* pixels,
                     const std::array<Rgb, 256>& palette,
                     PixelAspect aspect = {});

// An 8-bit RGB PNG from width * height * 3 bytes.
void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::uint8_t* rgb);

// An 8-bit RGBA PNG from width * height * 4 bytes.
void WriteRgbaPng(const std::filesystem::path& path, int width, int height,
                  const std::uint8_t* rgba);

// The bytes of the PNG files above, for callers that write them themselves.
// Throw std::runtime_error when the encoder refuses.
std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           const std::uint8_t* pixels,
                                           const std::array<Rgb, 256>& palette,
                                           PixelAspect aspect = {});
std::vector<std::uint8_t> EncodeRgbPng(int width, int height,
                                       const std::uint8_t* rgb);
std::vector<std::uint8_t> EncodeRgbaPng(int width, int height,
                                        const std::uint8_t* rgba);

}  // namespace kelmor::platform
