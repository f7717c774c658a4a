// The canvas.
#include "hosts/web/canvas_view.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "hosts/web/device_pixels.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/screen_change.h"
#include "platform/view/shown_picture.h"

namespace kelmor::web {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kStage = "#stage";

}  // namespace

CanvasView::CanvasView(bool four_by_three) : four_by_three_(four_by_three) {
  Resize();
}

void CanvasView::Resize() {
  double css_width = 0;
  double css_height = 0;
  emscripten_get_element_css_size(kStage, &css_width, &css_height);
  // With two device pixels a CSS pixel or more, a canvas pixel is repeated
  // by the browser over a whole number of device pixels each way (the
  // canvas's image-rendering is pixelated), as sharp as one device pixel
  // each is at one device pixel a CSS pixel, with a fraction of the pixels
  // to put and to show.
  const double device_ratio =
      std::max(emscripten_get_device_pixel_ratio(), 0.25);
  pixel_ratio_ = device_ratio / std::max(1.0, std::floor(device_ratio));
  // Between whole ratios (1.25, 1.5) the canvas's size and its corner are
  // whole steps of CSS pixels that are whole device pixels (4 CSS pixels at
  // 1.25), else the browser shows its edge rows blended with the stage and
  // drops a column here and there. The canvas leaves a step of its stage
  // free each way, so that its corner can go to the nearest such place.
  const int step = WholeCssStep(pixel_ratio_);
  const int free = step > 1 ? step : 0;
  picture_ = platform::view::FitPicture(
      static_cast<int>(std::lround(css_width * pixel_ratio_)) - free,
      static_cast<int>(std::lround(css_height * pixel_ratio_)) - free,
      four_by_three_);
  if (free > 0) {
    picture_.width -= picture_.width % step;
    picture_.height -= picture_.height % step;
  }
  emscripten_set_canvas_element_size(kCanvas, picture_.width, picture_.height);
  emscripten_set_element_css_size(kCanvas, picture_.width / pixel_ratio_,
                                  picture_.height / pixel_ratio_);
  kelmor_align_canvas(free / pixel_ratio_);
  shown_.Invalidate();
  whole_ = true;
}

// The point in the canvas's device pixels.
std::pair<double, double> CanvasView::Device(double client_x,
                                             double client_y) const {
  double left = 0;
  double top = 0;
  kelmor_canvas_origin(&left, &top);
  return {(client_x - left) * pixel_ratio_, (client_y - top) * pixel_ratio_};
}

platform::view::DriverPoint CanvasView::ToDriver(double client_x,
                                                 double client_y) const {
  const auto [x, y] = Device(client_x, client_y);
  const platform::view::ViewRect canvas{0, 0, picture_.width, picture_.height};
  return platform::view::WindowToDriver(
      static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), canvas);
}

bool CanvasView::Covers(double client_x, double client_y) const {
  const auto [x, y] = Device(client_x, client_y);
  return x >= 0 && y >= 0 && x < picture_.width && y < picture_.height;
}

bool CanvasView::Outstanding(const platform::Screen& screen,
                             std::optional<shared::CursorSpot> cursor) const {
  return shown_.Whole(screen) || cursor != cursor_ ||
         !SameBytes(screen.pixels(), shown_.screen().pixels(),
                    static_cast<std::size_t>(screen.pixel_width()) *
                        platform::kScreenHeight);
}

void CanvasView::Show(const platform::Screen& screen,
                      std::optional<shared::CursorSpot> cursor,
                      bool screen_shown) {
  const int width = screen.pixel_width();
  const bool whole = whole_ || shown_.Whole(screen) || !enlarger_ ||
                     !enlarger_->Fits(width, platform::kScreenHeight,
                                      picture_.width, picture_.height);
  if (whole) {
    ShowWhole(screen, cursor);
  } else {
    ShowChanged(screen, cursor, screen_shown);
  }
  whole_ = false;
  if (whole || !screen_shown) shown_.Shown(screen, std::nullopt);
  cursor_ = cursor;
}

void CanvasView::ShowWhole(const platform::Screen& screen,
                           std::optional<shared::CursorSpot> cursor) {
  const int width = screen.pixel_width();
  frame_.resize(static_cast<std::size_t>(width) * platform::kScreenHeight);
  shared::ConvertFrame(screen, frame_.data(), width,
                       platform::view::RgbaPalette());
  if (cursor) shared::DrawCursor(frame_.data(), width, width, *cursor);
  enlarger_.emplace(width, platform::kScreenHeight, picture_.width,
                    picture_.height);
  enlarged_.resize(static_cast<std::size_t>(picture_.width) * picture_.height);
  enlarger_->Enlarge(frame_.data(), width, enlarged_.data(), picture_.width);
  kelmor_put_frame(enlarged_.data(), picture_.width, picture_.height, 0, 0,
                   picture_.width, picture_.height);
}

// Only the rows that changed, and the arrow's old and new places, are
// converted again; only what they take part in is enlarged again and put
// into the canvas.
void CanvasView::ShowChanged(const platform::Screen& screen,
                             std::optional<shared::CursorSpot> cursor,
                             bool screen_shown) {
  const int width = screen.pixel_width();
  platform::view::ViewRect changed;
  if (!screen_shown) {
    changed = ChangedRect(shown_.screen().pixels(), screen.pixels(), width,
                          platform::kScreenHeight);
  }
  if (cursor != cursor_) {
    for (const std::optional<shared::CursorSpot>& spot : {cursor_, cursor}) {
      if (spot) changed = Union(changed, shared::CursorRect(width, *spot));
    }
  }
  if (changed.width <= 0 || changed.height <= 0) return;
  shared::ConvertRows(screen, frame_.data(), width, changed.y,
                      changed.y + changed.height,
                      platform::view::RgbaPalette());
  if (cursor) shared::DrawCursor(frame_.data(), width, width, *cursor);
  const platform::view::ViewRect out = enlarger_->EnlargePart(
      frame_.data(), width, enlarged_.data(), picture_.width, changed);
  if (out.width > 0 && out.height > 0) {
    kelmor_put_frame(enlarged_.data(), picture_.width, picture_.height, out.x,
                     out.y, out.width, out.height);
  }
}

std::optional<shared::CursorSpot> CursorFor(
    const platform::FrameSource& source,
    const platform::PointerState& pointer) {
  if (!source.cursor_shown()) return std::nullopt;
  return shared::CursorSpotFor(pointer);
}

}  // namespace kelmor::web
