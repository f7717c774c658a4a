// PNG output through libpng.
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelmor::platform {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

void WritePng(std::FILE* file, const std::string& name, int width, int height,
              int color_type, const std::uint8_t* rows, int row_bytes,
              const std::array<Rgb, 256>* palette) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng could not start");
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot write " + name);
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, color_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colors;
  if (palette) {
    for (const Rgb& c : *palette) colors.push_back(png_color{c.r, c.g, c.b});
    png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
  }
  std::vector<png_bytep> row_pointers(height);
  for (int y = 0; y < height; ++y) {
    row_pointers[y] = const_cast<png_bytep>(rows + y * row_bytes);
  }
  png_set_rows(png, info, row_pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file) != 0 || std::ferror(file)) {
    throw std::runtime_error("cannot write " + name);
  }
}

void WritePng(const std::filesystem::path& path, int width, int height,
              int color_type, const std::uint8_t* rows, int row_bytes,
              const std::array<Rgb, 256>* palette) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot create " + path.string());
  WritePng(file.get(), path.string(), width, height, color_type, rows,
           row_bytes, palette);
  if (std::fclose(file.release()) != 0) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

void WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     const std::uint8_t* pixels,
                     const std::array<Rgb, 256>& palette) {
  WritePng(path, width, height, PNG_COLOR_TYPE_PALETTE, pixels, width,
           &palette);
}

void WriteIndexedPng(std::FILE* file, int width, int height,
                     const std::uint8_t* pixels,
                     const std::array<Rgb, 256>& palette) {
  WritePng(file, "the PNG file", width, height, PNG_COLOR_TYPE_PALETTE, pixels,
           width, &palette);
}

void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::uint8_t* rgb) {
  WritePng(path, width, height, PNG_COLOR_TYPE_RGB, rgb, width * 3, nullptr);
}

}  // namespace kelmor::platform
