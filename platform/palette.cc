// The VGA default palette of the 256-colour mode.
#include "platform/palette.h"

namespace kelmor::platform {
namespace {

struct Dac {
  int r, g, b;
};

constexpr Dac kStandard[16] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
    {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
};
constexpr int kGreys[16] = {0,  5,  8,  11, 14, 17, 20, 24,
                            28, 32, 36, 40, 45, 50, 56, 63};
// Five levels a wheel, from its darkest channel value to its brightest.
constexpr int kWheelLevels[9][5] = {
    {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
};
// The 24 hues of a wheel as level indices: blue, to magenta, red, yellow,
// green, cyan and back towards blue.
constexpr int kWheel[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3},
    {4, 0, 2}, {4, 0, 1}, {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0},
    {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0}, {0, 4, 0}, {0, 4, 1},
    {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
};

std::uint8_t Scale(int six_bit) {
  return static_cast<std::uint8_t>((six_bit * 255 + 31) / 63);
}

Rgb FromDac(Dac d) { return Rgb{Scale(d.r), Scale(d.g), Scale(d.b)}; }

std::array<Rgb, 256> BuildPalette() {
  std::array<Rgb, 256> palette{};
  for (int i = 0; i < 16; ++i) palette[i] = FromDac(kStandard[i]);
  for (int i = 0; i < 16; ++i) {
    palette[16 + i] = FromDac({kGreys[i], kGreys[i], kGreys[i]});
  }
  for (int w = 0; w < 9; ++w) {
    for (int h = 0; h < 24; ++h) {
      const int* l = kWheelLevels[w];
      palette[32 + w * 24 + h] =
          FromDac({l[kWheel[h][0]], l[kWheel[h][1]], l[kWheel[h][2]]});
    }
  }
  // 248..255 stay black.
  return palette;
}

}  // namespace

const std::array<Rgb, 256>& DefaultPalette() {
  static const std::array<Rgb, 256> palette = BuildPalette();
  return palette;
}

}  // namespace kelmor::platform
