// PNG files for the page, where libpng is not at hand: the same pictures,
// built in memory.
#include "platform/png_writer.h"

#include <stdexcept>
#include <vector>

#include "platform/png_encoder.h"
#include "platform/web/whole_file.h"

namespace kelmor::platform {
namespace {

void WriteBytes(const std::filesystem::path& path,
                const std::vector<std::uint8_t>& bytes) {
  if (!web::WriteWholeFile(path, bytes)) {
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
