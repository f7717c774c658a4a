// How far a converted picture's colours lie from its source: the mean
// CIEDE2000 difference pixel by pixel, and the same after a small blur of
// both in linear light (how a dithered picture looks from a step away).
// usage: color_error SOURCE.png RESULT.png   prints "PLAIN BLURRED"
//        color_error --palette OUT.png       writes the display palette
//                                             as a 256 x 1 PNG
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "convert/color_space.h"
#include "convert/display_colors.h"
#include "convert/png_decode.h"
#include "platform/png_writer.h"

namespace {

using kelmor::convert::LinearRgb;
using Plane = std::vector<LinearRgb>;

struct Picture {
  int width;
  int height;
  Plane linear;  // over black
};

Picture Read(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  kelmor::convert::DecodedPng png =
      kelmor::convert::DecodePng(bytes, [](int, int) {});
  const std::vector<std::uint8_t> opaque = kelmor::convert::OverBlack(png.rgba);
  Picture picture{png.width, png.height, Plane(opaque.size() / 4)};
  for (std::size_t i = 0; i < picture.linear.size(); ++i) {
    picture.linear[i] = kelmor::convert::ToLinear(
        {opaque[i * 4], opaque[i * 4 + 1], opaque[i * 4 + 2]});
  }
  return picture;
}

// A 3 x 3 binomial blur (1 2 1), the edges repeated.
Plane Blur(const Picture& p) {
  Plane out(p.linear.size());
  const int weights[3] = {1, 2, 1};
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      LinearRgb sum{0, 0, 0};
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int sx = std::clamp(x + dx, 0, p.width - 1);
          const int sy = std::clamp(y + dy, 0, p.height - 1);
          const float w = weights[dx + 1] * weights[dy + 1] / 16.0f;
          const LinearRgb& c = p.linear[std::size_t(sy) * p.width + sx];
          sum = {sum.r + w * c.r, sum.g + w * c.g, sum.b + w * c.b};
        }
      }
      out[std::size_t(y) * p.width + x] = sum;
    }
  }
  return out;
}

double MeanDelta(const Plane& a, const Plane& b) {
  double total = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    total += kelmor::convert::DeltaE2000(kelmor::convert::ToCieLab(a[i]),
                                         kelmor::convert::ToCieLab(b[i]));
  }
  return total / static_cast<double>(a.size());
}

// The display's 256 colours, one pixel each, for another program's remap.
int WritePalette(const char* path) {
  std::vector<std::uint8_t> rgb;
  for (const kelmor::platform::Rgb& c : kelmor::platform::DefaultPalette()) {
    rgb.insert(rgb.end(), {c.r, c.g, c.b});
  }
  const std::vector<std::uint8_t> png =
      kelmor::platform::EncodeRgbPng(256, 1, rgb.data());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()),
             static_cast<std::streamsize>(png.size()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--palette") {
    return WritePalette(argv[2]);
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: color_error SOURCE.png RESULT.png\n");
    return 2;
  }
  const Picture source = Read(argv[1]);
  const Picture result = Read(argv[2]);
  if (source.width != result.width || source.height != result.height) {
    std::fprintf(stderr, "color_error: the pictures differ in size\n");
    return 1;
  }
  std::printf("%.2f %.2f\n", MeanDelta(source.linear, result.linear),
              MeanDelta(Blur(source), Blur(result)));
  return 0;
}
