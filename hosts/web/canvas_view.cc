// The canvas.
#include "hosts/web/canvas_view.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "hosts/web/page_calls.h"
#include "platform/view/shown_picture.h"

namespace kelmor::web {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kStage = "#stage";

// The smallest rectangle of `width`-pixel rows that holds every pixel in
// which `before` and `after` differ.
platform::view::ViewRect ChangedRect(const std::vector<std::uint32_t>& before,
                                     const std::vector<std::uint32_t>& after,
                                     int width) {
  const int rows = static_cast<int>(after.size()) / width;
  int top = rows, bottom = -1, left = width, right = -1;
  for (int y = 0; y < rows; ++y) {
    const std::uint32_t* a = &before[std::size_t(y) * width];
    const std::uint32_t* b = &after[std::size_t(y) * width];
    if (std::memcmp(a, b, sizeof(std::uint32_t) * width) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    int x = 0;
    while (a[x] == b[x]) ++x;
    left = std::min(left, x);
    int last = width - 1;
    while (a[last] == b[last]) --last;
    right = std::max(right, last);
  }
  if (bottom < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

CanvasView::CanvasView(bool four_by_three) : four_by_three_(four_by_three) {
  Resize();
}

void CanvasView::Resize() {
  double css_width = 0;
  double css_height = 0;
  emscripten_get_element_css_size(kStage, &css_width, &css_height);
  pixel_ratio_ = std::max(emscripten_get_device_pixel_ratio(), 0.25);
  picture_ = platform::view::FitPicture(
      static_cast<int>(std::lround(css_width * pixel_ratio_)),
      static_cast<int>(std::lround(css_height * pixel_ratio_)), four_by_three_);
  emscripten_set_canvas_element_size(kCanvas, picture_.width, picture_.height);
  emscripten_set_element_css_size(kCanvas, picture_.width / pixel_ratio_,
                                  picture_.height / pixel_ratio_);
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
  return shown_.Outstanding(screen, cursor);
}

void CanvasView::Show(const platform::Screen& screen,
                      std::optional<shared::CursorSpot> cursor) {
  const int width = screen.pixel_width();
  frame_.resize(static_cast<std::size_t>(width) * platform::kScreenHeight);
  shared::ConvertFrame(screen, frame_.data(), width,
                       platform::view::RgbaPalette());
  if (cursor) shared::DrawCursor(frame_.data(), width, width, *cursor);
  const bool whole = whole_ || !enlarger_ ||
                     previous_.size() != frame_.size() ||
                     !enlarger_->Fits(width, platform::kScreenHeight,
                                      picture_.width, picture_.height);
  if (whole) {
    enlarger_.emplace(width, platform::kScreenHeight, picture_.width,
                      picture_.height);
    enlarged_.resize(static_cast<std::size_t>(picture_.width) *
                     picture_.height);
    enlarger_->Enlarge(frame_.data(), width, enlarged_.data(), picture_.width);
    kelmor_put_frame(enlarged_.data(), picture_.width, picture_.height, 0, 0,
                     picture_.width, picture_.height);
  } else {
    // Only what changed is enlarged again and put into the canvas.
    const platform::view::ViewRect out = enlarger_->EnlargePart(
        frame_.data(), width, enlarged_.data(), picture_.width,
        ChangedRect(previous_, frame_, width));
    if (out.width > 0 && out.height > 0) {
      kelmor_put_frame(enlarged_.data(), picture_.width, picture_.height, out.x,
                       out.y, out.width, out.height);
    }
  }
  previous_ = frame_;
  whole_ = false;
  shown_.Shown(screen, cursor);
}

std::optional<shared::CursorSpot> CursorFor(
    const platform::FrameSource& source,
    const platform::PointerState& pointer) {
  if (!source.cursor_shown()) return std::nullopt;
  return shared::CursorSpotFor(pointer);
}

}  // namespace kelmor::web
