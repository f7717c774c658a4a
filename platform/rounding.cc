// Reals to integers, halves to even.
#include "platform/rounding.h"

#include <cmath>
#include <limits>

namespace kelmor::platform {

int RoundHalfEvenAnyValue(double value) {
  if (std::isnan(value)) return 0;
  double rounded =
      std::nearbyint(value);  // default mode: to nearest, ties even
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) {
    return std::numeric_limits<int>::min();
  }
  return static_cast<int>(rounded);
}

}  // namespace kelmor::platform
