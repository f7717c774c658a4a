// PNG decoding through libpng, from memory.
#include "convert/png_decode.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "convert/display_colors.h"
#include "convert/refusal.h"

namespace kelmor::convert {
namespace {

// Decodes a PNG held in memory by driving libpng through callbacks, and turns its longjmp failures
// into Refusal exceptions. DecodePng checks the signature, reads the header, lets the caller judge
// the size, then sets the output format, allocates the pixels and reads the rows in one go. One
// Reader serves the whole decode; its Source holds both the unread bytes and the error text. The
// order matters: the size is judged before memory is taken for it, and the row size is final only
// once the transforms are set.
constexpr std::size_t kSignatureSize = 8;

// The bytes still to read and the first error libpng reported.
struct Source {
  // A view that shrinks from the front as libpng reads; the caller's bytes must outlive the
  // Reader.
  std::span<const std::uint8_t> rest;
  char message[160] = "";
};

void ReadBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  // png_error does not return, so the copy below runs only when enough bytes are left.
  if (size > source->rest.size()) png_error(png, "the file ends early");
  std::memcpy(data, source->rest.data(), size);
  source->rest = source->rest.subspan(size);
}

void OnError(png_structp png, png_const_charp message) {
  auto* source = static_cast<Source*>(png_get_error_ptr(png));
  // A later error does not replace the first. The copy takes at most 159 characters, and the
  // zeroed last byte of the array ends a longer message.
  if (source->message[0] == '\0') {
    std::strncpy(source->message, message, sizeof source->message - 1);
  }
  // libpng forbids its error handler to return; the jump lands in the setjmp of the Guarded call
  // that is running.
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// A libpng read; destroys its structures at the end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) {
    source_.rest = bytes;
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source_, OnError,
                                  OnWarning);
    if (png_) info_ = png_create_info_struct(png_);
    if (!info_) throw Refusal("damaged PNG (libpng could not start)");
    png_set_read_fn(png_, &source_, ReadBytes);
  }
  // A copy would destroy the same libpng structures twice, and png_ keeps a pointer to this
  // object's source_.
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader() { png_destroy_read_struct(&png_, &info_, nullptr); }

  // Runs libpng calls that may fail; throws Refusal when one does. `calls`
  // holds no object with a destructor, as a failure jumps out of it.
  template <typename Calls>
  void Guarded(Calls calls) {
    // Set anew in each call, since a jump is valid only while the function that called setjmp is
    // still running.
    if (setjmp(png_jmpbuf(png_))) {
      throw Refusal(std::string("damaged PNG (") + source_.message + ")");
    }
    calls(png_, info_);
  }
  // For the getters, which never fail.
  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  Source source_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// Palette images as indices, everything else as 8-bit RGBA.
void SetTransforms(png_structp png, png_infop info, bool indexed) {
  if (indexed) {
    // Spreads indices of 1, 2 or 4 bits to one byte each and leaves their values unscaled.
    png_set_packing(png);
  } else {
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    // Adds an opaque fourth byte only where the image has no alpha by now, so each non-palette
    // image ends up with four bytes a pixel.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  // Must follow the transform requests: from here on png_get_rowbytes reports the transformed row,
  // not the file's.
  png_read_update_info(png, info);
}

void ReadPalette(png_structp png, png_infop info, DecodedPng& image) {
  image.palette.assign(256, platform::Rgb{0, 0, 0});
  image.palette_alpha.assign(256, 0xFF);
  png_colorp colors = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colors, &count) != 0) {
    image.palette_size = std::min(count, 256);
    for (int i = 0; i < image.palette_size; ++i) {
      image.palette[i] = {colors[i].red, colors[i].green, colors[i].blue};
    }
  }
  png_bytep alpha = nullptr;
  int alpha_count = 0;
  // tRNS may be shorter than the palette; with 3 values, entries 3 to 255 keep the opaque 0xFF set
  // above.
  if (png_get_tRNS(png, info, &alpha, &alpha_count, nullptr) != 0 && alpha) {
    for (int i = 0; i < std::min(alpha_count, 256); ++i) {
      image.palette_alpha[i] = alpha[i];
    }
  }
}

}  // namespace

DecodedPng DecodePng(std::span<const std::uint8_t> bytes,
                     const SizeCheck& check) {
  // The length is tested first so that png_sig_cmp does not read past a shorter input.
  if (bytes.size() < kSignatureSize ||
      png_sig_cmp(bytes.data(), 0, kSignatureSize) != 0) {
    throw Refusal("not a PNG");
  }
  Reader reader(bytes);
  DecodedPng image;
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int color_type = 0;
  reader.Guarded([&](png_structp png, png_infop info) {
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    color_type = png_get_color_type(png, info);
  });
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  check(image.width, image.height);
  image.indexed = color_type == PNG_COLOR_TYPE_PALETTE;
  std::size_t row_bytes = 0;
  reader.Guarded([&](png_structp png, png_infop info) {
    SetTransforms(png, info, image.indexed);
    row_bytes = png_get_rowbytes(png, info);
  });
  const std::size_t channels = image.indexed ? 1 : 4;
  // The row pointers below rely on this: 10 pixels must take 10 bytes as indices or 40 as RGBA.
  if (row_bytes != width * channels) {
    throw Refusal("damaged PNG (unexpected row size)");
  }
  std::vector<std::uint8_t>& pixels =
      image.indexed ? image.indices : image.rgba;
  pixels.resize(row_bytes * height);
  std::vector<png_bytep> rows(height);
  // The rows point into `pixels`, which must not be resized until the read is done.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = &pixels[y * row_bytes];
  reader.Guarded([&](png_structp png, png_infop) {
    png_read_image(png, rows.data());
    // Reads on to the end chunk, so a file cut off after its pixel data is refused too.
    png_read_end(png, nullptr);
  });
  if (image.indexed) {
    ReadPalette(reader.png(), reader.info(), image);
    ExpandIndices(image);
  }
  return image;
}

}  // namespace kelmor::convert
