// PNG files of every colour type and bit depth, made in memory for the
// converter's tests.
#pragma once

#include <png.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/palette.h"

namespace kelmor::convert::testing {

// The defaults describe one 8-bit RGB pixel, but rows starts empty and has to be filled. It must
// hold height rows of equal length, without filter bytes, since libpng adds those.
struct TestPng {
  int width = 1;
  int height = 1;
  int color_type = PNG_COLOR_TYPE_RGB;
  int bit_depth = 8;
  bool interlaced = false;
  // Packed samples as the file stores them (16-bit samples big-endian).
  std::vector<std::uint8_t> rows;
  std::vector<platform::Rgb> palette;      // PLTE
  std::vector<std::uint8_t> transparency;  // tRNS of a palette image
};

// libpng calls this for each piece of output. The pointer it fetches is the vector given to
// png_set_write_fn, so the pieces join up in order.
inline void AppendTo(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

inline std::vector<std::uint8_t> EncodeTestPng(const TestPng& png_in) {
  std::vector<std::uint8_t> bytes;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error inside libpng jumps back here with a nonzero value. The structures are freed and the
  // error goes on as an exception, so a bad fixture fails its test.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("test PNG refused");
  }
  png_set_write_fn(png, &bytes, AppendTo, nullptr);
  png_set_IHDR(png, info, png_in.width, png_in.height, png_in.bit_depth,
               png_in.color_type,
               png_in.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colors;
  for (const platform::Rgb& c : png_in.palette)
    colors.push_back({c.r, c.g, c.b});
  if (!colors.empty()) {
    png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
  }
  if (!png_in.transparency.empty()) {
    png_set_tRNS(png, info, png_in.transparency.data(),
                 static_cast<int>(png_in.transparency.size()), nullptr);
  }
  // The row length follows from the data, not from width and depth: four bytes in two rows give 2
  // each.
  const std::size_t row_bytes = png_in.rows.size() / png_in.height;
  std::vector<png_bytep> rows(png_in.height);
  for (int y = 0; y < png_in.height; ++y) {
    // libpng's row pointers are not const, hence the cast. They point into the caller's data,
    // which must stay unchanged until the image is written.
    rows[y] = const_cast<png_bytep>(&png_in.rows[y * row_bytes]);
  }
  png_set_rows(png, info, rows.data());
  // Writes header, pixels and end in one call, so palette, transparency and rows must be set
  // before it.
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// An RGB image whose pixels are the given colours, left to right.
inline std::vector<std::uint8_t> RgbRow(
    const std::vector<platform::Rgb>& colors) {
  // Height, colour type and depth keep their defaults, which fit one row of three bytes per pixel.
  TestPng png_in;
  png_in.width = static_cast<int>(colors.size());
  png_in.rows.reserve(colors.size() * 3);
  for (const platform::Rgb& c : colors) {
    png_in.rows.push_back(c.r);
    png_in.rows.push_back(c.g);
    png_in.rows.push_back(c.b);
  }
  return EncodeTestPng(png_in);
}

}  // namespace kelmor::convert::testing
