// Radius and aspect of an ellipse outline.
#include "platform/ellipse.h"

#include "platform/failure.h"
#include "platform/rounding.h"

namespace kelmor::platform {
namespace {

inline constexpr int kRadiusLimit = 32768;

// A factor that is not a multiple of 256 keeps its low 8 bits; a non-zero
// multiple of 256 becomes 256.
int ReduceFactor(int f) {
  if (f % 256 != 0) return f & 0xFF;
  return f == 0 ? 0 : 256;
}

}  // namespace

EllipseShape EllipseShapeFor(double radius, std::optional<double> aspect) {
  const int r = RoundHalfEven(radius);
  if (r < 0) throw Failure(kIllegalCall);
  if (r >= kRadiusLimit) throw Failure(kOverflow);
  if (!aspect) return {r, kDefaultAspectFactor, true};
  const double a = *aspect;
  if (a > 1) return {r, ReduceFactor(RoundHalfEven(256 / a)), false};
  return {r, ReduceFactor(RoundHalfEven(256 * a)), true};
}

}  // namespace kelmor::platform
