// PNG encoding through libpng.
#include <png.h>

#include <stdexcept>
#include <vector>

#include "platform/png_writer.h"

namespace kelmor::platform {
namespace {

// Encodes pictures through libpng into a byte vector. The three public functions hand their colour
// type and row size to EncodePng, which gives libpng the vector as the context of its write
// callback, so the result grows as libpng writes. Errors inside libpng jump back to the setjmp in
// EncodePng, which frees the structs and throws.
void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Nothing to flush in memory, but a function must be given: with null libpng falls back on its own
// flush, which takes the context for a FILE.
void NoFlush(png_structp) {}

std::vector<std::uint8_t> EncodePng(int width, int height, int color_type,
                                    const std::uint8_t* rows, int row_bytes,
                                    const std::array<Rgb, 256>* palette,
                                    PixelAspect aspect) {
  std::vector<std::uint8_t> bytes;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Also covers a failed png_create_write_struct, since info is null then too.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng could not start");
  }
  // Both vectors are built before the setjmp, so a jump back does not pass over their construction
  // and the throw still destroys them.
  std::vector<png_color> colors;
  std::vector<png_bytep> row_pointers(height);
  // Zero on the direct call, non-zero when libpng reports an error. It has to come before the
  // calls below, which may jump here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not encode the picture");
  }
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, width, height, 8, color_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette) {
    for (const Rgb& c : *palette) colors.push_back(png_color{c.r, c.g, c.b});
    png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
  }
  if (!(aspect == PixelAspect{})) {
    png_set_pHYs(png, info, aspect.across, aspect.down, PNG_RESOLUTION_UNKNOWN);
  }
  for (int y = 0; y < height; ++y) {
    // libpng's row type is not const, though writing only reads the rows.
    row_pointers[y] = const_cast<png_bytep>(rows + y * row_bytes);
  }
  // Stores the pointers without copying pixels, so row_pointers and rows must live until
  // png_write_png is done.
  png_set_rows(png, info, row_pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> EncodeIndexedPng(int width, int height,
                                           const std::uint8_t* pixels,
                                           const std::array<Rgb, 256>& palette,
                                           PixelAspect aspect) {
  return EncodePng(width, height, PNG_COLOR_TYPE_PALETTE, pixels, width,
                   &palette, aspect);
}

std::vector<std::uint8_t> EncodeRgbPng(int width, int height,
                                       const std::uint8_t* rgb) {
  return EncodePng(width, height, PNG_COLOR_TYPE_RGB, rgb, width * 3, nullptr,
                   {});
}

std::vector<std::uint8_t> EncodeRgbaPng(int width, int height,
                                        const std::uint8_t* rgba) {
  return EncodePng(width, height, PNG_COLOR_TYPE_RGB_ALPHA, rgba, width * 4,
                   nullptr, {});
}

}  // namespace kelmor::platform
