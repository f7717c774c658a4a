// PNG files for the page, where libpng is not at hand: the same pictures,
// built in memory with stored deflate blocks.
#include "platform/png_writer.h"

#include <stdexcept>
#include <vector>

#include "platform/png_encoder.h"
#include "platform/web/whole_file.h"

namespace kelmor::platform {
namespace {

// Writes pictures as PNG files or returns them as bytes. The Stored functions build the whole file
// in memory, and only then does anything get written: the path versions go through WriteBytes, the
// stream version writes to the caller's open file, and the Encode functions hand the bytes back. A
// failed write is raised as std::runtime_error, so callers need no result to check.
void WriteBytes(const std::filesystem::path& path,
                const std::vector<std::uint8_t>& bytes) {
  if (!web::WriteWholeFile(path, bytes)) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

void WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     const std::uint8_t* pixels,
                     const std::array<Rgb, 256>& palette, PixelAspect aspect) {
  WriteBytes(path, StoredIndexedPng(width, height, pixels, palette, aspect));
}

void WriteIndexedPng(std::FILE* file, int width, int height,
                     const std::uint8_t* pixels,
                     const std::array<Rgb, 256>& palette, PixelAspect aspect) {
  // Encoding comes before the first write, so if it throws, the stream has not been touched.
  const std::vector<std::uint8_t> bytes =
      StoredIndexedPng(width, height, pixels, palette, aspect);
  // fwrite may only fill the stream's buffer, so a full disk can first show up in the flush. The
  // stream is left open for its owner.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
      std::fflush(file) != 0) {
    throw std::runtime_error("cannot write the PNG file");
  }
}

void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::uint8_t* rgb) {
  WriteBytes(path, StoredRgbPng(width, height, rgb));
}

void WriteRgbaPng(const std::filesystem::path& path, int width, int height,
                  const std::uint8_t* rgba) {
  WriteBytes(path, StoredRgbaPng(width, height, rgba));
}

std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           const std::uint8_t* pixels,
                                           const std::array<Rgb, 256>& palette,
                                           PixelAspect aspect) {
  // The same bytes WriteIndexedPng puts in a file for these arguments.
  return StoredIndexedPng(width, height, pixels, palette, aspect);
}

std::vector<std::uint8_t> EncodeRgbPng(int width, int height,
                                       const std::uint8_t* rgb) {
  return StoredRgbPng(width, height, rgb);
}

}  // namespace kelmor::platform
