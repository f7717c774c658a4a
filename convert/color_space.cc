// Colour space conversions and the CIEDE2000 difference.
#include "convert/color_space.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kelmor::convert {
namespace {

// Colours start as 8-bit sRGB, become linear light through a table, and from there go to OKLab or
// CIELAB. OKLab comes with a cheap squared distance for ranking candidates. CIELAB feeds the
// CIEDE2000 formula, whose steps live in the helpers: chroma and hue are adjusted first, then
// differences and means are taken, then each difference is divided by its weight. Hues are in
// degrees throughout and become radians only inside a sine or cosine.
double SrgbToLinear(double v) {
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The hue angle in degrees, 0..360.
double Hue(double b, double a) {
  // A grey has no hue. Returning 0 here is what lets MeanHue add the two hues when one colour is
  // grey.
  if (a == 0 && b == 0) return 0;
  const double h = Degrees(std::atan2(b, a));
  // atan2 gives -180..180, so b = -1, a = 0 comes out as -90 and becomes 270.
  return h < 0 ? h + 360 : h;
}

// sqrt(C^7 / (C^7 + 25^7)): how far chroma C weighs in the formula.
double ChromaShare(double c) {
  const double c7 = std::pow(c, 7);
  return std::sqrt(c7 / (c7 + std::pow(25.0, 7)));
}

// C' and h' of both colours: a* stretched by the mean chroma.
struct Primed {
  double c1, h1, c2, h2;
};
Primed PrimedChromaAndHue(const CieLab& x, const CieLab& y) {
  const double mean = (std::hypot(x.a, x.b) + std::hypot(y.a, y.b)) / 2;
  // g runs from 0.5 for greys towards 0 for strong chroma, so only dull colours have a* stretched
  // noticeably. Both colours share one g, taken from their mean.
  const double g = 0.5 * (1 - ChromaShare(mean));
  const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
  return {std::hypot(a1, x.b), Hue(x.b, a1), std::hypot(a2, y.b), Hue(y.b, a2)};
}

// The mean hue, the short way round the circle.
double MeanHue(double c1, double h1, double c2, double h2) {
  // With a grey among the two, its hue is 0 and the sum is simply the other colour's hue.
  if (c1 * c2 == 0) return h1 + h2;
  if (std::abs(h1 - h2) <= 180) return (h1 + h2) / 2;
  // Hues 350 and 30 add to 380 and give 10; 350 and 4 add to 354 and give 357. A plain average
  // would land on the opposite side of the circle.
  return h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
}

// T, the hue's weight on the hue difference.
double HueWeight(double h) {
  return 1 - 0.17 * std::cos(Radians(h - 30)) +
         0.24 * std::cos(Radians(2 * h)) + 0.32 * std::cos(Radians(3 * h + 6)) -
         0.20 * std::cos(Radians(4 * h - 63));
}

}  // namespace

CieLab ToCieLab(LinearRgb c) {
  // sRGB (D65) to XYZ, relative to the D65 white.
  const double x =
      (0.4124564 * c.r + 0.3575761 * c.g + 0.1804375 * c.b) / 0.95047;
  // The weights for Y already add up to 1, so unlike X and Z it needs no division by the white.
  const double y = 0.2126729 * c.r + 0.7151522 * c.g + 0.0721750 * c.b;
  const double z =
      (0.0193339 * c.r + 0.1191920 * c.g + 0.9503041 * c.b) / 1.08883;
  const auto f = [](double t) {
    constexpr double kEpsilon = 216.0 / 24389.0;
    constexpr double kKappa = 24389.0 / 27.0;
    // Both branches give 6/29 at kEpsilon, so the curve has no jump there. The straight part makes
    // black come out as l = 0.
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
  };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double DeltaE2000(const CieLab& x, const CieLab& y) {
  const auto [c1, h1, c2, h2] = PrimedChromaAndHue(x, y);
  const double dl = y.l - x.l;
  const double dc = c2 - c1;
  // The hue step is kept within -180..180: from 350 to 10 the raw -340 becomes 20.
  const double dh = c1 * c2 == 0     ? 0
                    : h2 - h1 > 180  ? h2 - h1 - 360
                    : h2 - h1 < -180 ? h2 - h1 + 360
                                     : h2 - h1;
  const double dhh = 2 * std::sqrt(c1 * c2) * std::sin(Radians(dh / 2));
  const double l_mean = (x.l + y.l) / 2;
  const double c_mean = (c1 + c2) / 2;
  const double h_mean = MeanHue(c1, h1, c2, h2);
  const double l50 = (l_mean - 50) * (l_mean - 50);
  const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
  const double sc = 1 + 0.045 * c_mean;
  const double sh = 1 + 0.015 * c_mean * HueWeight(h_mean);
  const double d_theta = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
  // The rotation term matters only around hue 275, where d_theta peaks at 30. It is zero or
  // negative and stays above -2, so the sum under the root below can't drop below zero.
  const double rt = -std::sin(Radians(2 * d_theta)) * 2 * ChromaShare(c_mean);
  return std::sqrt(std::pow(dl / sl, 2) + std::pow(dc / sc, 2) +
                   std::pow(dhh / sh, 2) + rt * (dc / sc) * (dhh / sh));
}

float LinearFromSrgb(std::uint8_t value) {
  // Built once, on the first call. An 8-bit value can't index outside its 256 entries.
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) {
      t[i] = static_cast<float>(SrgbToLinear(i / 255.0));
    }
    return t;
  }();
  return table[value];
}

LinearRgb ToLinear(platform::Rgb c) {
  return {LinearFromSrgb(c.r), LinearFromSrgb(c.g), LinearFromSrgb(c.b)};
}

OkLab ToOkLab(LinearRgb c) {
  const float l = std::cbrt(0.4122214708f * c.r + 0.5363325363f * c.g +
                            0.0514459929f * c.b);
  const float m = std::cbrt(0.2119034982f * c.r + 0.6806995451f * c.g +
                            0.1073969566f * c.b);
  const float s = std::cbrt(0.0883024619f * c.r + 0.2817188376f * c.g +
                            0.6299787005f * c.b);
  return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
          1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
          0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

OkLab ToOkLab(platform::Rgb color) { return ToOkLab(ToLinear(color)); }

float OkLabDistance2(const OkLab& x, const OkLab& y) {
  const float dl = x.l - y.l, da = x.a - y.a, db = x.b - y.b;
  return dl * dl + da * da + db * db;
}

double DeltaE2000(platform::Rgb x, platform::Rgb y) {
  return DeltaE2000(ToCieLab(ToLinear(x)), ToCieLab(ToLinear(y)));
}

}  // namespace kelmor::convert
