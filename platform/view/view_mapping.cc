// Picture placement and pointer mapping.
#include "platform/view/view_mapping.h"

#include <algorithm>
#include <cstdint>

namespace kelmor::platform::view {
namespace {

// The picture's shape as width : height.
constexpr int kShapeWidth = 320;
int ShapeHeight(bool four_by_three) { return four_by_three ? 240 : 200; }

// floor(offset * units / extent), clamped to 0..units - 1.
int Scale(int offset, int units, int extent) {
  if (offset < 0) return 0;
  // The product is taken in 64 bits, since a far-off position times the units could overflow an
  // int. Offset 400 of extent 800 in 640 units gives 320. The extent must not be zero; FitPicture
  // gives at least 1.
  const std::int64_t value = std::int64_t{offset} * units / extent;
  return static_cast<int>(std::min<std::int64_t>(value, units - 1));
}

}  // namespace

ViewRect FitPicture(int window_width, int window_height, bool four_by_three) {
  const int shape_height = ShapeHeight(four_by_three);
  const std::int64_t w = std::max(window_width, 1);
  const std::int64_t h = std::max(window_height, 1);
  ViewRect view;
  // Compares the two shapes by cross-multiplying, without fractions. A 1000 x 600 window at 4:3
  // has 240000 against 192000, so the height limits: the view is 800 x 600 with x at 100.
  if (w * shape_height <= h * kShapeWidth) {
    view.width = static_cast<int>(w);
    // Adding half the divisor rounds to the nearest pixel, and the lower bound keeps a very thin
    // window from giving a height of zero.
    view.height = static_cast<int>(std::max<std::int64_t>(
        1, (w * shape_height + kShapeWidth / 2) / kShapeWidth));
  } else {
    view.height = static_cast<int>(h);
    view.width = static_cast<int>(std::max<std::int64_t>(
        1, (h * kShapeWidth + shape_height / 2) / shape_height));
  }
  // An odd remainder leaves its extra pixel on the right or at the bottom.
  view.x = static_cast<int>((w - view.width) / 2);
  view.y = static_cast<int>((h - view.height) / 2);
  return view;
}

DriverPoint WindowToDriver(int x, int y, const ViewRect& view) {
  return {Scale(x - view.x, kDriverWidth, view.width),
          Scale(y - view.y, kDriverHeight, view.height)};
}

Prescale PrescaleFor(int source_width, int source_height,
                     const ViewRect& view) {
  return {WholeFactor(source_width, view.width),
          WholeFactor(source_height, view.height)};
}

// Division rounded up: 320 to 800 gives 1119 / 320 = 3. `in` must be above zero.
int WholeFactor(int in, int out) { return std::max(1, (out + in - 1) / in); }

ViewRect WindowForScale(int scale, bool four_by_three) {
  return {0, 0, kShapeWidth * scale, ShapeHeight(four_by_three) * scale};
}

}  // namespace kelmor::platform::view
