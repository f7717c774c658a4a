// The frame a view shows.
#include "hosts/shared/shown_frame.h"

#include <cstring>

namespace kelmor::shared {

// Compares a new screen and arrow with those last put out, and records them once drawn. Whole is
// tested first, so pixels are compared only between screens of the same mode; ChangedParts relies
// on its caller for that. Shown must follow each drawn frame, or the same differences stay
// outstanding.
bool ShownFrame::Outstanding(const platform::Screen& screen,
                             std::optional<CursorSpot> cursor) const {
  return Whole(screen) || cursor != cursor_ ||
         std::memcmp(screen.pixels(), shown_.pixels(),
                     static_cast<std::size_t>(screen.pixel_width()) *
                         platform::kScreenHeight) != 0;
}

std::vector<platform::view::ViewRect> ShownFrame::ChangedParts(
    const platform::Screen& screen) const {
  return shared::ChangedParts(shown_.pixels(), screen.pixels(),
                              screen.pixel_width(), platform::kScreenHeight);
}

void ShownFrame::Shown(const platform::Screen& screen,
                       std::optional<CursorSpot> cursor) {
  shown_.mode = screen.mode;
  // Only the current mode's contents are copied; the other's may be old, but a mode change forces
  // a whole redraw.
  if (screen.mode == platform::ScreenMode::kGraphics) {
    shown_.graphics = screen.graphics;
  } else {
    shown_.text = screen.text;
  }
  cursor_ = cursor;
  stale_ = false;
}

}  // namespace kelmor::shared
