// Puts frames in the page's canvas: the screen's pixels with the arrow over
// them, enlarged with sharp pixel edges to the canvas's device pixels. The
// canvas is sized to the picture's place in its stage (4:3, letterboxed) at
// the screen's device pixel ratio, so its box is exactly the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "platform/screen.h"
#include "platform/sdl/frame.h"
#include "platform/view/enlarger.h"
#include "platform/view/view_mapping.h"

namespace kelmor::platform::web {

class CanvasView {
 public:
  explicit CanvasView(bool four_by_three);

  // Fits the canvas to its stage again (the page was resized or zoomed).
  void Resize();
  // The driver position of a point in the page's client coordinates (CSS
  // pixels), clamped to the picture.
  view::DriverPoint ToDriver(double client_x, double client_y) const;
  // True when a point in client coordinates lies on the picture.
  bool Covers(double client_x, double client_y) const;

  // True when the canvas does not show this screen and arrow.
  bool Outstanding(const Screen& screen,
                   std::optional<sdl::CursorSpot> cursor) const;
  void Show(const Screen& screen, std::optional<sdl::CursorSpot> cursor);

 private:
  std::pair<double, double> Device(double client_x, double client_y) const;

  bool four_by_three_;
  double pixel_ratio_ = 1;
  view::ViewRect picture_;  // the canvas in device pixels
  std::vector<std::uint32_t> frame_;
  std::vector<std::uint32_t> enlarged_;
  std::optional<view::Enlarger> enlarger_;
  Screen shown_;
  std::optional<sdl::CursorSpot> shown_cursor_;
  bool stale_ = true;
};

// The arrow's place for `pointer` when the cursor is shown.
std::optional<sdl::CursorSpot> CursorFor(const FrameSource& source,
                                         const PointerState& pointer);

}  // namespace kelmor::platform::web
