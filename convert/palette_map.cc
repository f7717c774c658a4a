// Display palette mapping through libimagequant.
#include "convert/palette_map.h"

#include <libimagequant.h>

#include <array>
#include <memory>
#include <string>

#include "convert/refusal.h"

namespace kelmor::convert {
namespace {

using platform::DefaultPalette;
using platform::Rgb;

struct LiqDeleter {
  void operator()(liq_attr* p) const { liq_attr_destroy(p); }
  void operator()(liq_image* p) const { liq_image_destroy(p); }
  void operator()(liq_result* p) const { liq_result_destroy(p); }
};
template <typename T>
using LiqPtr = std::unique_ptr<T, LiqDeleter>;

void Check(liq_error error, const char* step) {
  if (error != LIQ_OK) {
    throw Refusal(std::string("cannot map the colours (libimagequant ") + step +
                  " failed, code " + std::to_string(error) + ")");
  }
}

// The result's palette holds the display colours in an order of its own:
// the display index of each of its entries.
std::array<std::uint8_t, 256> DisplayIndices(const liq_palette& palette) {
  std::array<std::uint8_t, 256> indices{};
  for (unsigned i = 0; i < palette.count && i < indices.size(); ++i) {
    const liq_color& c = palette.entries[i];
    indices[i] = NearestDisplayIndex(Rgb{c.r, c.g, c.b});
  }
  return indices;
}

IndexedImage Quantize(const DecodedPng& image, bool dither) {
  std::vector<std::uint8_t> opaque = OverBlack(image.rgba);
  LiqPtr<liq_attr> attr(liq_attr_create());
  if (!attr) Check(LIQ_OUT_OF_MEMORY, "start");
  Check(liq_set_max_colors(attr.get(), 256), "setup");
  LiqPtr<liq_image> input(liq_image_create_rgba(attr.get(), opaque.data(),
                                                image.width, image.height, 0));
  if (!input) Check(LIQ_OUT_OF_MEMORY, "image");
  for (const Rgb& c : DefaultPalette()) {
    Check(liq_image_add_fixed_color(input.get(), liq_color{c.r, c.g, c.b, 255}),
          "palette");
  }
  liq_result* raw = nullptr;
  Check(liq_image_quantize(input.get(), attr.get(), &raw), "quantize");
  LiqPtr<liq_result> result(raw);
  Check(liq_set_dithering_level(result.get(), dither ? 1.0f : 0.0f), "dither");
  IndexedImage out{image.width, image.height,
                   std::vector<std::uint8_t>(opaque.size() / 4)};
  Check(liq_write_remapped_image(result.get(), input.get(), out.pixels.data(),
                                 out.pixels.size()),
        "remap");
  const std::array<std::uint8_t, 256> to_display =
      DisplayIndices(*liq_get_palette(result.get()));
  for (std::size_t i = 0; i < out.pixels.size(); ++i) {
    out.pixels[i] = image.rgba[i * 4 + 3] == 0 ? 0 : to_display[out.pixels[i]];
  }
  return out;
}

}  // namespace

IndexedImage MapToDisplay(const DecodedPng& image, bool dither) {
  if (!HasDisplayPalette(image)) return Quantize(image, dither);
  return KeepDisplayIndices(image);
}

}  // namespace kelmor::convert
