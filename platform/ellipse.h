// The outline of a circle or ellipse: radius and aspect to a scaled octant
// walk, and the midpoint walk that yields the eight symmetric offsets.
#pragma once

#include <optional>

namespace kelmor::platform {

inline constexpr int kDefaultAspectFactor = 213;  // looks round on 4:3

// The shape to walk: a circle of `radius` whose vertical (or, when
// `scale_vertical` is false, horizontal) offsets are scaled by factor/256.
struct EllipseShape {
  int radius = 0;
  int factor = 256;
  bool scale_vertical = true;
};

// Rounds the radius (failure 5 when negative, 6 when 32768 or more) and turns
// the aspect into a factor in 256ths and an axis; no aspect means 213,
// vertical.
EllipseShape EllipseShapeFor(double radius, std::optional<double> aspect);

// (v * factor + 128) / 256, rounded down.
inline int ScaleOffset(int v, int factor) { return (v * factor + 128) >> 8; }

// Calls plot(dx, dy) with the offsets from the centre of every point of the
// outline, octant by octant (a point on an axis or diagonal comes twice).
template <typename Plot>
void WalkEllipse(const EllipseShape& shape, Plot&& plot) {
  int x = 0;
  int y = shape.radius;
  int d = 1 - shape.radius;
  const int f = shape.factor;
  for (;;) {
    if (shape.scale_vertical) {
      const int sy = ScaleOffset(y, f);
      const int sx = ScaleOffset(x, f);
      plot(x, sy), plot(-x, sy), plot(x, -sy), plot(-x, -sy);
      plot(y, sx), plot(-y, sx), plot(y, -sx), plot(-y, -sx);
    } else {
      const int sx = ScaleOffset(x, f);
      const int sy = ScaleOffset(y, f);
      plot(sx, y), plot(-sx, y), plot(sx, -y), plot(-sx, -y);
      plot(sy, x), plot(-sy, x), plot(sy, -x), plot(-sy, -x);
    }
    if (x >= y) return;
    if (d >= 0) {
      d += 2 * (x - y) + 5;
      --y;
    } else {
      d += 2 * x + 3;
    }
    ++x;
  }
}

}  // namespace kelmor::platform
