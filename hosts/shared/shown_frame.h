// What a view of the program shows: the screen and the arrow it last put
// out, so that a host puts out a frame only when it differs, and only the
// parts that changed.
#pragma once

#include <optional>
#include <vector>

#include "hosts/shared/changed_parts.h"
#include "hosts/shared/frame.h"
#include "platform/screen.h"

namespace kelmor::shared {

class ShownFrame {
 public:
  // True when the view does not show this screen and arrow.
  bool Outstanding(const platform::Screen& screen,
                   std::optional<CursorSpot> cursor) const;
  // True when the next frame must be drawn whole: the view was invalidated,
  // or the screen's mode has changed.
  bool Whole(const platform::Screen& screen) const {
    return stale_ || screen.mode != shown_.mode;
  }
  // The rectangles of `screen` (its pixels) that hold every pixel in which
  // it differs from the shown one, of the same mode (see ChangedParts).
  std::vector<platform::view::ViewRect> ChangedParts(
      const platform::Screen& screen) const;
  // The view now shows `screen` and `cursor`.
  void Shown(const platform::Screen& screen, std::optional<CursorSpot> cursor);
  // The view must be drawn again (resized, uncovered).
  void Invalidate() { stale_ = true; }

  const platform::Screen& screen() const { return shown_; }
  std::optional<CursorSpot> cursor() const { return cursor_; }

 private:
  platform::Screen shown_;
  std::optional<CursorSpot> cursor_;
  bool stale_ = true;
};

}  // namespace kelmor::shared
