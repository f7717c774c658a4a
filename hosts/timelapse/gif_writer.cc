// Encoding the time-lapse's frames with giflib.
#include "hosts/timelapse/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/palette.h"

namespace kelmor::timelapse {
namespace {

using shared::TimelapseFrame;

// The LZW code size for colour numbers up to `highest`: GIF's smallest is 2.
int CodeBits(int highest) {
  // The floor of 1 under `highest` changes nothing in the result, as 0 and 1 both end at 2. Colour
  // 3 still fits in 2 bits, 4 needs 3, and 255 needs 8.
  return std::max(2, static_cast<int>(std::bit_width(
                         static_cast<unsigned>(std::max(highest, 1)))));
}

// A frame's pixels as one version of it may be written.
struct Version {
  std::vector<std::uint8_t> pixels;
  int bits = 8;
  int transparent = NO_TRANSPARENT_COLOR;
};

// The frame as it stands, with no transparent colour. An empty frame counts as highest colour 0,
// since max_element would return the end iterator, which must not be read.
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
  // Only changed pixels mark their colours here. An unchanged pixel's colour will be overwritten,
  // so it neither blocks a number nor raises the code size.
  std::array<bool, 256> used{};
  bool any_kept = false;
  int highest = 0;
  for (int y = 0; y < frame.height; ++y) {
    // The frame's rectangle must lie inside the canvas, as nothing here checks its bounds.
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
  // With changed colours 0, 1 and 2, `bits` is 2 and 3 is free. With 0 to 3 all used, the search
  // stops at 4, which needs a third bit. When no pixel changed, 0 is free and the whole frame
  // becomes transparent.
  int free = 0;
  while (free < (1 << bits) && used[free]) ++free;
  // Tested before `bits` grows: with all 256 numbers used, the next size would be 9 bits, more
  // than a GIF pixel can have.
  if (free == 256) return std::nullopt;
  if (free == (1 << bits)) ++bits;
  Version version{frame.pixels, bits, free};
  for (int y = 0; y < frame.height; ++y) {
    const std::uint8_t* shown =
        canvas.data() + (frame.top + y) * canvas_width + frame.left;
    std::uint8_t* now = version.pixels.data() + y * frame.width;
    for (int x = 0; x < frame.width; ++x) {
      // No changed pixel can hold `free`, so a viewer skips exactly the pixels that match the
      // canvas.
      if (now[x] == shown[x]) now[x] = static_cast<std::uint8_t>(free);
    }
  }
  return version;
}

// The first 2^bits colours of the display palette.
ColorMapObject* DisplayColorMap(int bits) {
  // The caller owns the map and frees it with GifFreeMapObject. The smaller maps are prefixes of
  // the 8-bit one, so a colour number means the same in each.
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  if (!map) throw std::runtime_error("giflib: out of memory");
  const std::array<platform::Rgb, 256>& palette = platform::DefaultPalette();
  for (int i = 0; i < (1 << bits); ++i) {
    map->Colors[i] = {palette[i].r, palette[i].g, palette[i].b};
  }
  return map;
}

// The image descriptor and LZW data of `version` of the frame, as giflib
// encodes them in a GIF of their own whose colour table has the version's
// bits: giflib takes a frame's code size from the colour table's.
std::vector<std::uint8_t> EncodedImage(const TimelapseFrame& frame,
                                       Version& version) {
  std::vector<std::uint8_t> bytes;
  auto keep = [](GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, keep, &error);
  if (!gif) {
    throw std::runtime_error("giflib: " + std::string(GifErrorString(error)));
  }
  ColorMapObject* map = DisplayColorMap(version.bits);
  // The throwaway screen is just large enough to hold the rectangle at its real offset, so the
  // image descriptor already carries the final position.
  int result =
      EGifPutScreenDesc(gif, frame.left + frame.width, frame.top + frame.height,
                        version.bits, 0, map);
  GifFreeMapObject(map);
  // Everything up to here is the throwaway GIF's header and colour table, which is cut off below.
  const std::size_t header = bytes.size();
  if (result == GIF_OK) {
    result = EGifPutImageDesc(gif, frame.left, frame.top, frame.width,
                              frame.height, false, nullptr);
  }
  for (int y = 0; result == GIF_OK && y < frame.height; ++y) {
    result =
        EGifPutLine(gif, version.pixels.data() + y * frame.width, frame.width);
  }
  EGifCloseFile(gif, &error);
  // Some bytes past the header must exist, or the trimming below would cut into nothing.
  if (result != GIF_OK || bytes.size() <= header) {
    throw std::runtime_error("giflib: cannot encode a frame");
  }
  bytes.pop_back();  // the trailer
  bytes.erase(bytes.begin(), bytes.begin() + static_cast<long>(header));
  return bytes;
}

}  // namespace

GifWriter::GifWriter(int width, int height, Output output)
    : output_(std::move(output)),
      width_(width),
      canvas_(static_cast<std::size_t>(width) * height, 0) {
  // giflib keeps `this` as its user data, so the writer must stay at its address. The first
  // refusal is remembered, and from then on the output is not called again.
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
  // Selects GIF89a, the version that has the extension blocks written below.
  EGifSetGifVersion(gif_, true);
  ColorMapObject* map = DisplayColorMap(8);
  const int result = EGifPutScreenDesc(gif_, width, height, 8, 0, map);
  GifFreeMapObject(map);
  Check(result, "header");
  static const GifByteType kApplication[] = "NETSCAPE2.0";
  // Sub-block number 1, then a 16-bit repeat count whose 0 means without end.
  static const GifByteType kLoopForEver[] = {1, 0, 0};
  Check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE), "loop");
  // The length 11 leaves out the string's closing zero.
  Check(EGifPutExtensionBlock(gif_, 11, kApplication), "loop");
  Check(EGifPutExtensionBlock(gif_, 3, kLoopForEver), "loop");
  Check(EGifPutExtensionTrailer(gif_), "loop");
}

GifWriter::~GifWriter() {
  // Reached with an open GIF when Close was not called, as when an exception unwinds.
  if (gif_) EGifCloseFile(gif_, nullptr);
}

void GifWriter::Add(const TimelapseFrame& frame) {
  Version version = Opaque(frame);
  std::vector<std::uint8_t> image = EncodedImage(frame, version);
  if (std::optional<Version> see_through = SeeThrough(frame, canvas_, width_)) {
    std::vector<std::uint8_t> smaller = EncodedImage(frame, *see_through);
    // On equal size the opaque version stays.
    if (smaller.size() < image.size()) {
      version = std::move(*see_through);
      image = std::move(smaller);
    }
  }
  // Leaving each frame in place is what makes `canvas_` a true record of the viewer's picture, on
  // which the next frame's transparency rests.
  GraphicsControlBlock control{DISPOSE_DO_NOT, false, frame.delay,
                               version.transparent};
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension), "frame");
  // The image bytes bypass giflib and go straight to the output, so they must follow the control
  // block just written through it.
  if (output_failed_ || !output_(image.data(), image.size())) {
    output_failed_ = true;
    Check(GIF_ERROR, "frame");
  }
  for (int y = 0; y < frame.height; ++y) {
    // Copied from the frame, not from `version`, whose unchanged pixels may hold the transparent
    // number.
    std::copy_n(frame.pixels.data() + y * frame.width, frame.width,
                canvas_.data() + (frame.top + y) * width_ + frame.left);
  }
}

void GifWriter::Close() {
  int error = 0;
  GifFileType* gif = gif_;
  // Cleared before closing, so that the destructor does not close it again if this throws.
  gif_ = nullptr;
  // The flag is read after the close, so it also covers a refused trailer.
  if (EGifCloseFile(gif, &error) != GIF_OK || output_failed_) {
    throw std::runtime_error(output_failed_ ? "cannot write the GIF"
                                            : GifErrorString(error));
  }
}

void GifWriter::Check(int result, const char* what) const {
  if (result == GIF_OK) return;
  // A refused output is named first, since giflib's error would only be its consequence.
  throw std::runtime_error(
      output_failed_ ? std::string("cannot write the GIF")
                     : std::string("giflib: cannot write the ") + what);
}

}  // namespace kelmor::timelapse
