// PNG files for the page, where libpng is not at hand: the same pictures,
// built in memory.
#include "platform/png_writer.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/png_encoder.h"

namespace kelmor::platform {
namespace {

void WriteBytes(const std::filesystem::path& path,
                const std::vector<std::uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot create " + path.string());
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

void WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     const std::uint8_t* pixels,
                     const std::array<Rgb, 256>& palette) {
  WriteBytes(path, EncodeIndexedPng(width, height, pixels, palette));
}

void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::uint8_t* rgb) {
  WriteBytes(path, EncodeRgbPng(width, height, rgb));
}

}  // namespace kelmor::platform
