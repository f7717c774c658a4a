// Display-colour rules without dithering.
#include "convert/display_colors.h"

#include <array>

namespace kelmor::convert {

using platform::DefaultPalette;
using platform::Rgb;

// Pictures reach display indices here by one of two routes. If the palette matches the display's,
// the stored indices are kept; otherwise each pixel is blended over black and the nearest colour
// is searched for in OKLab. Both routes send fully transparent pixels to colour 0. The second
// reads the RGBA pixels even for a palette image, so ExpandIndices or the decoder must have filled
// them before.
bool HasDisplayPalette(const DecodedPng& image) {
  if (!image.indexed) return false;
  for (int i = 0; i < image.palette_size; ++i) {
    if (image.palette[i] != DefaultPalette()[i]) return false;
  }
  return true;
}

IndexedImage KeepDisplayIndices(const DecodedPng& image) {
  IndexedImage out{image.width, image.height, image.indices};
  for (std::uint8_t& index : out.pixels) {
    if (image.palette_alpha[index] == 0) index = 0;
  }
  return out;
}

std::uint8_t NearestDisplayIndex(const OkLab& color) {
  static const std::array<OkLab, 256> display = [] {
    std::array<OkLab, 256> lab{};
    for (int i = 0; i < 256; ++i) lab[i] = ToOkLab(DefaultPalette()[i]);
    return lab;
  }();
  int best = 0;
  float best_distance = OkLabDistance2(color, display[0]);
  for (int i = 1; i < 256; ++i) {
    const float distance = OkLabDistance2(color, display[i]);
    // The strict comparison lets the first of several equal distances win, which gives the lowest
    // index for repeated colours.
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return static_cast<std::uint8_t>(best);
}

std::uint8_t NearestDisplayIndex(Rgb color) {
  return NearestDisplayIndex(ToOkLab(color));
}

std::vector<std::uint8_t> OverBlack(const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> opaque(rgba.size());
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    const unsigned alpha = rgba[i + 3];
    for (int c = 0; c < 3; ++c) {
      // Adding 127 rounds to nearest: 200 at alpha 128 is 25727 / 255, giving 100.
      opaque[i + c] =
          static_cast<std::uint8_t>((rgba[i + c] * alpha + 127) / 255);
    }
    opaque[i + 3] = 0xFF;
  }
  return opaque;
}

void ExpandIndices(DecodedPng& image) {
  image.rgba.resize(image.indices.size() * 4);
  for (std::size_t i = 0; i < image.indices.size(); ++i) {
    const std::uint8_t index = image.indices[i];
    const Rgb& c = image.palette[index];
    std::uint8_t* out = &image.rgba[i * 4];
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = image.palette_alpha[index];
  }
}

IndexedImage MapNearestDisplay(const DecodedPng& image) {
  if (HasDisplayPalette(image)) return KeepDisplayIndices(image);
  const std::vector<std::uint8_t> opaque = OverBlack(image.rgba);
  IndexedImage out{image.width, image.height,
                   std::vector<std::uint8_t>(opaque.size() / 4)};
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    const std::uint8_t* p = &opaque[i * 4];
    // The alpha comes from the original pixels, since OverBlack has already set it to 255 in the
    // copy.
    out.pixels[i] = image.rgba[i * 4 + 3] == 0
                        ? 0
                        : NearestDisplayIndex(Rgb{p[0], p[1], p[2]});
  }
  return out;
}

}  // namespace kelmor::convert
