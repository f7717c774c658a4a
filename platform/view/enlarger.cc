// Sharp enlargement.
#include "platform/view/enlarger.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/view/view_mapping.h"

namespace kelmor::platform::view {
namespace {

// Blends two pixels, `weight` 256ths of the way from a to b.
std::uint32_t Blend(std::uint32_t a, std::uint32_t b, int weight) {
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t red_blue =
      ((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight) >> 8;
  const std::uint32_t green =
      ((a & 0xFF00) * keep + (b & 0xFF00) * weight) >> 8;
  return 0xFF000000u | (red_blue & 0xFF00FF) | (green & 0xFF00);
}

}  // namespace

std::vector<Enlarger::Tap> Enlarger::Taps(int in, int out) {
  const int factor = WholeFactor(in, out);
  const int repeated = in * factor;
  std::vector<Tap> taps(out);
  for (int i = 0; i < out; ++i) {
    const double u =
        std::clamp((i + 0.5) * repeated / out - 0.5, 0.0, repeated - 1.0);
    const int low = static_cast<int>(u);
    const int high = std::min(low + 1, repeated - 1);
    const int weight = static_cast<int>(std::lround((u - low) * 256));
    taps[i] = {low / factor, high / factor,
               low / factor == high / factor ? 0 : weight};
  }
  return taps;
}

Enlarger::Enlarger(int in_width, int in_height, int out_width, int out_height)
    : in_width_(in_width),
      in_height_(in_height),
      columns_(Taps(in_width, out_width)),
      rows_(Taps(in_height, out_height)),
      widened_(static_cast<std::size_t>(in_height) * out_width) {}

void Enlarger::Enlarge(const std::uint32_t* in, int in_pitch,
                       std::uint32_t* out, int out_pitch) {
  const int out_width = static_cast<int>(columns_.size());
  for (int y = 0; y < in_height_; ++y) {
    const std::uint32_t* row = in + y * in_pitch;
    std::uint32_t* widened = &widened_[y * out_width];
    for (int x = 0; x < out_width; ++x) {
      const Tap& tap = columns_[x];
      widened[x] = tap.weight == 0
                       ? row[tap.first]
                       : Blend(row[tap.first], row[tap.second], tap.weight);
    }
  }
  for (const Tap& tap : rows_) {
    const std::uint32_t* first = &widened_[tap.first * out_width];
    if (tap.weight == 0) {
      std::memcpy(out, first, out_width * sizeof *out);
    } else {
      const std::uint32_t* second = &widened_[tap.second * out_width];
      for (int x = 0; x < out_width; ++x) {
        out[x] = Blend(first[x], second[x], tap.weight);
      }
    }
    out += out_pitch;
  }
}

}  // namespace kelmor::platform::view
