// Encoding the time-lapse's frames with giflib.
#include "hosts/timelapse/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>
#include <string>

#include "platform/palette.h"

namespace kelmor::timelapse {
namespace {

using shared::TimelapseFrame;

// The LZW code size for colour numbers up to `highest`: GIF's smallest is 2.
int CodeBits(int highest) {
  return std::max(2, static_cast<int>(std::bit_width(
                         static_cast<unsigned>(std::max(highest, 1)))));
}

// A frame's pixels as one version of it may be written.
struct Version {
  std::vector<std::uint8_t> pixels;
  int bits = 8;
  int transparent = NO_TRANSPARENT_COLOR;
};

Version Opaque(const TimelapseFrame& frame) {
  const int highest =
      frame.pixels.empty()
          ? 0
          : *std::max_element(frame.pixels.begin(), frame.pixels.end());
  return {frame.pixels, CodeBits(highest), NO_TRANSPARENT_COLOR};
}

// The frame with the pixels a viewer already shows made transparent, under
// a colour number that the changed pixels do not use: the lowest free one
// within their code size, else the next size's first. nullopt when nothing
// is unchanged or every colour number is taken.
std::optional<Version> SeeThrough(const TimelapseFrame& frame,
                                  const std::vector<std::uint8_t>& canvas,
                                  int canvas_width) {
  std::array<bool, 256> used{};
  bool any_kept = false;
  int highest = 0;
  for (int y = 0; y < frame.height; ++y) {
    const std::uint8_t* shown =
        canvas.data() + (frame.top + y) * canvas_width + frame.left;
    const std::uint8_t* now = frame.pixels.data() + y * frame.width;
    for (int x = 0; x < frame.width; ++x) {
      if (now[x] == shown[x]) {
        any_kept = true;
      } else {
        used[now[x]] = true;
        highest = std::max<int>(highest, now[x]);
      }
    }
  }
  if (!any_kept) return std::nullopt;
  int bits = CodeBits(highest);
  int free = 0;
  while (free < (1 << bits) && used[free]) ++free;
  if (free == 256) return std::nullopt;
  if (free == (1 << bits)) ++bits;
  Version version{frame.pixels, bits, free};
  for (int y = 0; y < frame.height; ++y) {
    const std::uint8_t* shown =
        canvas.data() + (frame.top + y) * canvas_width + frame.left;
    std::uint8_t* now = version.pixels.data() + y * frame.width;
    for (int x = 0; x < frame.width; ++x) {
      if (now[x] == shown[x]) now[x] = static_cast<std::uint8_t>(free);
    }
  }
  return version;
}

ColorMapObject* DisplayColorMap() {
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  if (!map) throw std::runtime_error("giflib: out of memory");
  const std::array<platform::Rgb, 256>& palette = platform::DefaultPalette();
  for (int i = 0; i < 256; ++i) {
    map->Colors[i] = {palette[i].r, palette[i].g, palette[i].b};
  }
  return map;
}

// Writes the image descriptor and the pixels of `version`, coded with its
// own code size: giflib takes the code size of a frame without a colour
// table of its own from the global table's bits, which are already written.
int PutImage(GifFileType* gif, const TimelapseFrame& frame, Version& version) {
  gif->SColorMap->BitsPerPixel = version.bits;
  int result = EGifPutImageDesc(gif, frame.left, frame.top, frame.width,
                                frame.height, false, nullptr);
  for (int y = 0; result == GIF_OK && y < frame.height; ++y) {
    result =
        EGifPutLine(gif, version.pixels.data() + y * frame.width, frame.width);
  }
  gif->SColorMap->BitsPerPixel = 8;
  return result;
}

// How many bytes `version` of the frame encodes to.
std::size_t EncodedSize(const TimelapseFrame& frame, Version version) {
  std::size_t count = 0;
  auto counter = [](GifFileType* gif, const GifByteType*, int length) {
    *static_cast<std::size_t*>(gif->UserData) += length;
    return length;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&count, counter, &error);
  if (!gif)
    throw std::runtime_error("giflib: " + std::string(GifErrorString(error)));
  ColorMapObject* map = DisplayColorMap();
  int result = EGifPutScreenDesc(gif, frame.left + frame.width,
                                 frame.top + frame.height, 8, 0, map);
  GifFreeMapObject(map);
  const std::size_t header = count;
  if (result == GIF_OK) result = PutImage(gif, frame, version);
  EGifCloseFile(gif, &error);
  if (result != GIF_OK)
    throw std::runtime_error("giflib: cannot encode a frame");
  return count - header;
}

}  // namespace

GifWriter::GifWriter(int width, int height, Output output)
    : output_(std::move(output)),
      width_(width),
      canvas_(static_cast<std::size_t>(width) * height, 0) {
  auto write = [](GifFileType* gif, const GifByteType* data, int length) {
    auto* self = static_cast<GifWriter*>(gif->UserData);
    if (self->output_failed_ || !self->output_(data, length)) {
      self->output_failed_ = true;
      return 0;
    }
    return length;
  };
  int error = 0;
  gif_ = EGifOpen(this, write, &error);
  if (!gif_) {
    throw std::runtime_error("giflib: " + std::string(GifErrorString(error)));
  }
  EGifSetGifVersion(gif_, true);
  ColorMapObject* map = DisplayColorMap();
  const int result = EGifPutScreenDesc(gif_, width, height, 8, 0, map);
  GifFreeMapObject(map);
  Check(result, "header");
  static const GifByteType kApplication[] = "NETSCAPE2.0";
  static const GifByteType kLoopForEver[] = {1, 0, 0};
  Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "loop");
  Check(EGifPutExtensionBlock(gif_, 11, kApplication), "loop");
  Check(EGifPutExtensionBlock(gif_, 3, kLoopForEver), "loop");
  Check(EGifPutExtensionTrailer(gif_), "loop");
}

GifWriter::~GifWriter() {
  if (gif_) EGifCloseFile(gif_, nullptr);
}

void GifWriter::Add(const TimelapseFrame& frame) {
  Version version = Opaque(frame);
  if (std::optional<Version> see_through = SeeThrough(frame, canvas_, width_)) {
    if (EncodedSize(frame, *see_through) < EncodedSize(frame, version)) {
      version = std::move(*see_through);
    }
  }
  GraphicsControlBlock control{DISPOSE_DO_NOT, false, frame.delay,
                               version.transparent};
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension), "frame");
  Check(PutImage(gif_, frame, version), "frame");
  for (int y = 0; y < frame.height; ++y) {
    std::copy_n(frame.pixels.data() + y * frame.width, frame.width,
                canvas_.data() + (frame.top + y) * width_ + frame.left);
  }
}

void GifWriter::Close() {
  int error = 0;
  GifFileType* gif = gif_;
  gif_ = nullptr;
  if (EGifCloseFile(gif, &error) != GIF_OK || output_failed_) {
    throw std::runtime_error(output_failed_ ? "cannot write the GIF"
                                            : GifErrorString(error));
  }
}

void GifWriter::Check(int result, const char* what) const {
  if (result == GIF_OK) return;
  throw std::runtime_error(
      output_failed_ ? std::string("cannot write the GIF")
                     : std::string("giflib: cannot write the ") + what);
}

}  // namespace kelmor::timelapse
