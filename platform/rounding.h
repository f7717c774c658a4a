// Reals to whole pixels, radii and colours: nearest integer, halves to even.
#pragma once

#include <cfloat>
#include <cmath>

namespace kelmor::platform {

// RoundHalfEven for any value: NaN, and those beyond the int range.
int RoundHalfEvenAnyValue(double value);

// Rounds to the nearest integer with halves going to the even neighbour
// (50.5 -> 50, 51.5 -> 52). Values beyond the int range saturate; NaN is 0.
// Inline: every pixel drawn rounds its coordinates and its colour.
inline int RoundHalfEven(double value) {
#if FLT_EVAL_METHOD == 0
  // Below 2^30, adding 2^52 (with the value's sign) leaves no bits below the
  // point, rounded as the processor rounds by default: to nearest, halves
  // to even. Taking it away again is exact.
  if (std::fabs(value) < 0x1p30) {
    const double shift = std::copysign(0x1p52, value);
    return static_cast<int>((value + shift) - shift);
  }
#endif
  return RoundHalfEvenAnyValue(value);
}

}  // namespace kelmor::platform
