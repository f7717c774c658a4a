// Display palette mapping, dithered by error diffusion in linear light.
#include "convert/palette_map.h"

#include <algorithm>
#include <array>

#include "convert/color_space.h"

namespace kelmor::convert {
namespace {

using platform::DefaultPalette;
using platform::Rgb;

// A picture either goes to the undithered mapping or is dithered row by row. Each pixel adds the
// error carried to it, takes the nearest display colour in OKLab, and passes the remaining
// difference on in linear light. ErrorRows holds that error for two rows and must be advanced
// after each row. The display's linear colours are computed once and reused.
const std::array<LinearRgb, 256>& DisplayLinear() {
  static const std::array<LinearRgb, 256> linear = [] {
    std::array<LinearRgb, 256> table{};
    for (int i = 0; i < 256; ++i) table[i] = ToLinear(DefaultPalette()[i]);
    return table;
  }();
  return linear;
}

float Clamp(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The error still to be spread: this row's and the next, one cell of margin
// either side.
class ErrorRows {
 public:
  // Two extra cells per row take the error pushed past either edge, so Spread needs no edge test.
  // A width of 5 gives rows of 7 cells.
  explicit ErrorRows(int width)
      : width_(width), rows_{Row(width + 2), Row(width + 2)} {}

  // Picture column 0 sits in cell 1. The margin cells are never read through here, so error that
  // lands in them is lost.
  LinearRgb& Here(int x) { return rows_[0][x + 1]; }

  // Floyd-Steinberg: 7/16 ahead, 3/16 behind below, 5/16 below, 1/16 ahead
  // below; `step` is +1 left to right, -1 right to left.
  void Spread(int x, int step, LinearRgb error) {
    Add(rows_[0][x + 1 + step], error, 7.0f / 16);
    Add(rows_[1][x + 1 - step], error, 3.0f / 16);
    Add(rows_[1][x + 1], error, 5.0f / 16);
    Add(rows_[1][x + 1 + step], error, 1.0f / 16);
  }

  void NextRow() {
    // The row below becomes the current one with its collected error, and the old row must be
    // cleared before it collects again.
    std::swap(rows_[0], rows_[1]);
    std::fill(rows_[1].begin(), rows_[1].end(), LinearRgb{0, 0, 0});
  }

  int width() const { return width_; }

 private:
  using Row = std::vector<LinearRgb>;
  static void Add(LinearRgb& to, LinearRgb error, float weight) {
    to.r += error.r * weight;
    to.g += error.g * weight;
    to.b += error.b * weight;
  }
  int width_;
  std::array<Row, 2> rows_;
};

// One row, serpentine: even rows left to right, odd rows right to left.
void DitherRow(const DecodedPng& image, const std::vector<std::uint8_t>& opaque,
               int y, ErrorRows& errors, IndexedImage& out) {
  const int width = errors.width();
  const int step = y % 2 == 0 ? 1 : -1;
  for (int n = 0; n < width; ++n) {
    // In a row of width 4, odd rows visit 3, 2, 1, 0. Spread gets the same step, so its "ahead" is
    // a pixel not yet visited.
    const int x = step > 0 ? n : width - 1 - n;
    const std::size_t i = std::size_t(y) * width + x;
    // A transparent pixel takes no part in the diffusion: error carried to it is dropped and it
    // passes none on.
    if (image.rgba[i * 4 + 3] == 0) {
      out.pixels[i] = 0;
      continue;
    }
    const Rgb source{opaque[i * 4], opaque[i * 4 + 1], opaque[i * 4 + 2]};
    const LinearRgb base = ToLinear(source);
    const LinearRgb& carried = errors.Here(x);
    // Clamping keeps the wanted colour within displayable light. The error is measured from this
    // clamped value, so what was cut off isn't carried further.
    const LinearRgb wanted{Clamp(base.r + carried.r), Clamp(base.g + carried.g),
                           Clamp(base.b + carried.b)};
    const std::uint8_t index = NearestDisplayIndex(ToOkLab(wanted));
    out.pixels[i] = index;
    const LinearRgb& got = DisplayLinear()[index];
    errors.Spread(x, step,
                  {wanted.r - got.r, wanted.g - got.g, wanted.b - got.b});
  }
}

IndexedImage Dither(const DecodedPng& image) {
  const std::vector<std::uint8_t> opaque = OverBlack(image.rgba);
  IndexedImage out{image.width, image.height,
                   std::vector<std::uint8_t>(opaque.size() / 4)};
  ErrorRows errors(image.width);
  for (int y = 0; y < image.height; ++y) {
    DitherRow(image, opaque, y, errors, out);
    errors.NextRow();
  }
  return out;
}

}  // namespace

IndexedImage MapToDisplay(const DecodedPng& image, bool dither) {
  // The palette test comes first, so a picture already in display colours keeps its indices even
  // when dithering is asked for.
  if (HasDisplayPalette(image) || !dither) return MapNearestDisplay(image);
  return Dither(image);
}

}  // namespace kelmor::convert
