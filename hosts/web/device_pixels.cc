// Whole device pixels.
#include "hosts/web/device_pixels.h"

#include <cmath>

namespace kelmor::web {

int WholeCssStep(double pixel_ratio) {
  // Negated so that NaN also returns 0.
  if (!(pixel_ratio > 0)) return 0;
  for (int step = 1; step <= 16; ++step) {
    const double css = step / pixel_ratio;
    // At 1.25, steps give 0.8, 1.6, 2.4, 3.2, then 4: the answer is 5.
    if (std::round(css) >= 1 && std::abs(css - std::round(css)) < 1e-6) {
      return step;
    }
  }
  return 0;
}

}  // namespace kelmor::web
