// Colours as the eye compares them: sRGB to linear light, to OKLab (where
// nearest colours are chosen) and to CIELAB with the CIEDE2000 difference
// (how close a mapping came). Plain arithmetic, shared with the page.
#pragma once

#include <cstdint>

#include "platform/palette.h"

namespace kelmor::convert {

struct LinearRgb {
  float r, g, b;  // 0..1, linear light
};

struct OkLab {
  float l, a, b;
};

struct CieLab {
  double l, a, b;
};

// The linear light of an 8-bit sRGB channel value.
float LinearFromSrgb(std::uint8_t value);

LinearRgb ToLinear(platform::Rgb color);
OkLab ToOkLab(LinearRgb color);
OkLab ToOkLab(platform::Rgb color);

// The squared distance in OKLab.
float OkLabDistance2(const OkLab& x, const OkLab& y);

// CIELAB under the D65 white of sRGB.
CieLab ToCieLab(LinearRgb color);

// The CIEDE2000 colour difference (kL = kC = kH = 1).
double DeltaE2000(const CieLab& x, const CieLab& y);
double DeltaE2000(platform::Rgb x, platform::Rgb y);

}  // namespace kelmor::convert
