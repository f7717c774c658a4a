// PNG files: the encoded bytes written out. The encoding is the build's:
// libpng on the desktop (png_libpng.cc), stored deflate blocks in the page.
#include "platform/png_writer.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kelmor::platform {
namespace {

// Puts PNG bytes that the encoders have already made into a file. Each public function calls its
// encoder as an argument of WriteFile, so the whole image is encoded before the path is opened,
// and an encoder that throws leaves an existing file untouched. WriteFile then creates or
// truncates the file and turns a failed open, write or close into std::runtime_error.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

void WriteFile(const std::filesystem::path& path,
               const std::vector<std::uint8_t>& bytes) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot create " + path.string());
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // The close comes first in the test so that it happens even after a short write. Its result
  // counts because buffered bytes may reach the disk only now, and release() keeps the deleter
  // from closing the stream twice.
  if (std::fclose(file.release()) != 0 || !written) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

void WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     const std::uint8_t* pixels,
                     const std::array<Rgb, 256>& palette, PixelAspect aspect) {
  WriteFile(path, EncodeIndexedPng(width, height, pixels, palette, aspect));
}

void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::uint8_t* rgb) {
  WriteFile(path, EncodeRgbPng(width, height, rgb));
}

void WriteRgbaPng(const std::filesystem::path& path, int width, int height,
                  const std::uint8_t* rgba) {
  WriteFile(path, EncodeRgbaPng(width, height, rgba));
}

}  // namespace kelmor::platform
