// Puts frames in the page's canvas: the screen's pixels with the arrow over
// them, enlarged with sharp pixel edges to the canvas's pixels. The canvas is
// sized to the picture's place in its stage (4:3, letterboxed) at the
// screen's device pixels, or at a whole fraction of them (a half at a device
// pixel ratio of 2), so that its box is exactly the picture.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "hosts/shared/frame.h"
#include "hosts/shared/shown_frame.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "platform/view/enlarger.h"
#include "platform/view/view_mapping.h"

namespace kelmor::web {

class CanvasView {
 public:
  explicit CanvasView(bool four_by_three);

  // Fits the canvas to its stage again (the page was resized or zoomed).
  void Resize();
  // The driver position of a point in the page's client coordinates (CSS
  // pixels), clamped to the picture.
  platform::view::DriverPoint ToDriver(double client_x, double client_y) const;
  // True when a point in client coordinates lies on the picture.
  bool Covers(double client_x, double client_y) const;

  // True when the canvas does not show this screen and arrow.
  bool Outstanding(const platform::Screen& screen,
                   std::optional<shared::CursorSpot> cursor) const;
  // Puts out `screen` with the arrow at `cursor`. `screen_shown`: the canvas
  // shows this screen already, only the arrow may have moved.
  void Show(const platform::Screen& screen,
            std::optional<shared::CursorSpot> cursor,
            bool screen_shown = false);

 private:
  std::pair<double, double> Device(double client_x, double client_y) const;
  void ShowWhole(const platform::Screen& screen,
                 std::optional<shared::CursorSpot> cursor);
  void ShowChanged(const platform::Screen& screen,
                   std::optional<shared::CursorSpot> cursor, bool screen_shown);

  bool four_by_three_;
  double pixel_ratio_ = 1;            // canvas pixels a CSS pixel
  platform::view::ViewRect picture_;  // the canvas in its pixels
  std::vector<std::uint32_t> frame_;  // the screen and arrow as shown
  std::vector<std::uint32_t> enlarged_;
  std::optional<platform::view::Enlarger> enlarger_;
  shared::ShownFrame shown_;                  // the screen the canvas shows
  std::optional<shared::CursorSpot> cursor_;  // and the arrow over it
  bool whole_ = true;                         // the canvas must be put whole
};

// The arrow's place for `pointer` when the cursor is shown.
std::optional<shared::CursorSpot> CursorFor(
    const platform::FrameSource& source, const platform::PointerState& pointer);

}  // namespace kelmor::web
