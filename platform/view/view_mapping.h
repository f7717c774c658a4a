// Where the picture sits in the window, and how window positions become
// driver units. Plain arithmetic, no window system.
#pragma once

namespace kelmor::platform::view {

inline constexpr int kDriverWidth = 640;
inline constexpr int kDriverHeight = 200;
// The driver's positions run 0..kDriverMaxX across and 0..kDriverMaxY down.
inline constexpr int kDriverMaxX = kDriverWidth - 1;
inline constexpr int kDriverMaxY = kDriverHeight - 1;

// A rectangle in window pixels.
struct ViewRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

struct DriverPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const DriverPoint&, const DriverPoint&) = default;
};

// The largest rectangle of the picture's shape (4:3, or 8:5 for square
// pixels) that fits a window of the given size, centred; the rest of the
// window is the black border. At least 1 x 1.
ViewRect FitPicture(int window_width, int window_height, bool four_by_three);

// The driver position of window pixel (x, y): x 0..639 and y 0..199 across
// the picture, clamped at its edges (positions outside the window included).
DriverPoint WindowToDriver(int x, int y, const ViewRect& view);

// The whole factors by which the picture is enlarged with sharp pixel edges
// before it is scaled smoothly down to the view: the smallest that reach the
// view, so that an edge between two pixels blends over one window pixel at
// most.
struct Prescale {
  int x = 1;
  int y = 1;
  friend bool operator==(const Prescale&, const Prescale&) = default;
};
Prescale PrescaleFor(int source_width, int source_height, const ViewRect& view);

// One axis of PrescaleFor: the smallest whole factor that takes `in` pixels
// to `out` or more, at least 1.
int WholeFactor(int in, int out);

// The window size that shows the 320-pixel-wide screen `scale` times as wide.
ViewRect WindowForScale(int scale, bool four_by_three);

}  // namespace kelmor::platform::view
