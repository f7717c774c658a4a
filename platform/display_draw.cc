// Display services: the clip rectangle, pixels, lines, boxes, ellipses and
// the flood fill, drawn straight into the graphics screen's rows.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/display.h"
#include "platform/ellipse.h"
#include "platform/failure.h"
#include "platform/flood_fill.h"
#include "platform/rounding.h"

namespace kelmor::platform {
namespace {

__extension__ typedef __int128 Wide;

inline constexpr std::uint8_t kDefaultColor = 15;

// The rounded colour's low 8 bits; -1 means `minus_one`.
std::uint8_t ColorArgument(double color, std::uint8_t minus_one) {
  const int c = RoundHalfEven(color);
  return c == -1 ? minus_one : static_cast<std::uint8_t>(c & 0xFF);
}

bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// One axis of a line: a coordinate pair, the clip bounds on that axis and
// the distance between neighbouring pixels along it in the buffer.
struct LineAxis {
  std::int64_t from;
  std::int64_t to;
  int low;
  int high;
  std::ptrdiff_t stride;
};

// The line along its longer axis u, one pixel per step, both ends included;
// v is the nearest pixel to the exact line, halves away from the end with the
// smaller u, so either order of the ends gives the same pixels. Only the
// steps inside the clip are walked.
void DrawLineAlong(std::uint8_t* pixels, LineAxis u, LineAxis v,
                   std::uint8_t color) {
  if (u.from > u.to) {
    std::swap(u.from, u.to);
    std::swap(v.from, v.to);
  }
  const std::int64_t first = std::max<std::int64_t>(u.from, u.low);
  const std::int64_t last = std::min<std::int64_t>(u.to, u.high);
  const std::int64_t du = u.to - u.from;
  const std::int64_t dv = v.to >= v.from ? v.to - v.from : v.from - v.to;
  const std::int64_t v_step = v.to >= v.from ? 1 : -1;
  const std::int64_t two_du = 2 * du;
  const Wide start = Wide{2} * (first - u.from) * dv + du;
  std::int64_t offset = du == 0 ? 0 : static_cast<std::int64_t>(start / two_du);
  std::int64_t rest = du == 0 ? 0 : static_cast<std::int64_t>(start % two_du);
  for (std::int64_t at = first; at <= last; ++at) {
    const std::int64_t across = v.from + v_step * offset;
    if (across >= v.low && across <= v.high) {
      pixels[at * u.stride + across * v.stride] = color;
    }
    rest += 2 * dv;
    if (rest >= two_du) {
      rest -= two_du;
      ++offset;
    }
  }
}

void DrawLinePixels(std::uint8_t* pixels, const ClipRect& clip, int x1, int y1,
                    int x2, int y2, std::uint8_t color) {
  const LineAxis x{x1, x2, clip.left, clip.right, 1};
  const LineAxis y{y1, y2, clip.top, clip.bottom, kScreenWidth};
  const std::int64_t dx = std::abs(x.to - x.from);
  const std::int64_t dy = std::abs(y.to - y.from);
  if (dx >= dy) {
    DrawLineAlong(pixels, x, y, color);
  } else {
    DrawLineAlong(pixels, y, x, color);
  }
}

// Pixels (x1..x2, y) inside the clip; x1 <= x2.
void DrawRow(std::uint8_t* pixels, const ClipRect& clip, int x1, int x2, int y,
             std::uint8_t color) {
  if (y < clip.top || y > clip.bottom) return;
  const int left = std::max(x1, clip.left);
  const int right = std::min(x2, clip.right);
  if (left > right) return;
  std::memset(pixels + y * kScreenWidth + left, color, right - left + 1);
}

// Pixels (x, y1..y2) inside the clip; y1 <= y2.
void DrawColumn(std::uint8_t* pixels, const ClipRect& clip, int x, int y1,
                int y2, std::uint8_t color) {
  if (x < clip.left || x > clip.right) return;
  const int top = std::max(y1, clip.top);
  const int bottom = std::min(y2, clip.bottom);
  for (int y = top; y <= bottom; ++y) pixels[y * kScreenWidth + x] = color;
}

// The rectangle with corners (x1, y1), (x2, y2), in order.
ClipRect Corners(double x1, double y1, double x2, double y2) {
  const int ax = RoundHalfEven(x1);
  const int ay = RoundHalfEven(y1);
  const int bx = RoundHalfEven(x2);
  const int by = RoundHalfEven(y2);
  return {std::min(ax, bx), std::min(ay, by), std::max(ax, bx),
          std::max(ay, by)};
}

}  // namespace

void Display::SetClip(double x1, double y1, double x2, double y2) {
  RequireGraphics();
  const ClipRect rect = Corners(x1, y1, x2, y2);
  if (rect.left == rect.right || rect.top == rect.bottom ||
      !OnScreen(rect.left, rect.top) || !OnScreen(rect.right, rect.bottom)) {
    throw Failure(kIllegalCall);
  }
  clip_ = rect;
}

void Display::ResetClip() {
  RequireGraphics();
  clip_ = ClipRect{};
}

void Display::PlotPixel(double x, double y, double color) {
  RequireGraphics();
  const int px = RoundHalfEven(x);
  const int py = RoundHalfEven(y);
  if (!clip_.Contains(px, py)) return;
  NoteDrawing(py, py);
  screen_.graphics[py * kScreenWidth + px] = ColorArgument(color, 255);
}

int Display::ReadPixel(double x, double y) {
  RequireGraphics();
  const int px = RoundHalfEven(x);
  const int py = RoundHalfEven(y);
  if (!clip_.Contains(px, py)) return -1;
  return screen_.graphics[py * kScreenWidth + px];
}

void Display::DrawLine(double x1, double y1, double x2, double y2,
                       double color) {
  RequireGraphics();
  NoteDrawing(clip_.top, clip_.bottom);
  DrawLinePixels(screen_.graphics.data(), clip_, RoundHalfEven(x1),
                 RoundHalfEven(y1), RoundHalfEven(x2), RoundHalfEven(y2),
                 ColorArgument(color, kDefaultColor));
}

void Display::DrawBox(double x1, double y1, double x2, double y2,
                      double color) {
  RequireGraphics();
  NoteDrawing(clip_.top, clip_.bottom);
  const ClipRect box = Corners(x1, y1, x2, y2);
  const std::uint8_t c = ColorArgument(color, kDefaultColor);
  std::uint8_t* pixels = screen_.graphics.data();
  DrawRow(pixels, clip_, box.left, box.right, box.top, c);
  DrawRow(pixels, clip_, box.left, box.right, box.bottom, c);
  DrawColumn(pixels, clip_, box.left, box.top, box.bottom, c);
  DrawColumn(pixels, clip_, box.right, box.top, box.bottom, c);
}

void Display::FillBox(double x1, double y1, double x2, double y2,
                      double color) {
  RequireGraphics();
  NoteDrawing(clip_.top, clip_.bottom);
  const ClipRect box = Corners(x1, y1, x2, y2);
  const std::uint8_t c = ColorArgument(color, kDefaultColor);
  const int top = std::max(box.top, clip_.top);
  const int bottom = std::min(box.bottom, clip_.bottom);
  for (int y = top; y <= bottom; ++y) {
    DrawRow(screen_.graphics.data(), clip_, box.left, box.right, y, c);
  }
}

void Display::DrawEllipse(double cx, double cy, double radius, double color,
                          std::optional<double> aspect) {
  RequireGraphics();
  NoteDrawing(clip_.top, clip_.bottom);
  const EllipseShape shape = EllipseShapeFor(radius, aspect);
  const std::uint8_t c = ColorArgument(color, kDefaultColor);
  const std::int64_t x0 = RoundHalfEven(cx);
  const std::int64_t y0 = RoundHalfEven(cy);
  const ClipRect clip = clip_;
  std::uint8_t* pixels = screen_.graphics.data();
  // The offsets never exceed the half-axes: an outline wholly inside the
  // clip rectangle is plotted without a test per point.
  const int scaled = ScaleOffset(shape.radius, shape.factor);
  const std::int64_t half_width = shape.scale_vertical ? shape.radius : scaled;
  const std::int64_t half_height = shape.scale_vertical ? scaled : shape.radius;
  if (x0 - half_width >= clip.left && x0 + half_width <= clip.right &&
      y0 - half_height >= clip.top && y0 + half_height <= clip.bottom) {
    std::uint8_t* centre = pixels + y0 * kScreenWidth + x0;
    WalkEllipse(shape,
                [&](int dx, int dy) { centre[dy * kScreenWidth + dx] = c; });
    return;
  }
  WalkEllipse(shape, [&](int dx, int dy) {
    const std::int64_t x = x0 + dx;
    const std::int64_t y = y0 + dy;
    if (x >= clip.left && x <= clip.right && y >= clip.top &&
        y <= clip.bottom) {
      pixels[y * kScreenWidth + x] = c;
    }
  });
}

void Display::FloodFill(double x, double y, double fill, double border) {
  RequireGraphics();
  NoteDrawing(clip_.top, clip_.bottom);
  const std::uint8_t fill_color = ColorArgument(fill, kDefaultColor);
  const std::uint8_t border_color = ColorArgument(border, fill_color);
  SpanFill(screen_.graphics, clip_, RoundHalfEven(x), RoundHalfEven(y),
           fill_color, border_color, SpanFillQueueBound(clip_));
}

}  // namespace kelmor::platform
