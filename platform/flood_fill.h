// The span flood fill over a plain buffer of 320-pixel rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/display.h"

namespace kelmor::platform {

struct SpanFillStats {
  std::size_t peak_pending = 0;  // most runs waiting in the queue at once
  std::size_t pushes = 0;        // runs queued in all
};

// The most runs a fill inside `clip` can ever queue, waiting or not:
// 3 * height * ceil(width / 2). With a queue this large no fill fails.
//
// Why: a row of width w holds at most ceil(w / 2) maximal runs of non-border
// pixels, since two runs are parted by at least one border pixel. A run is
// always found whole (no part of it is filled before its first finding) and
// is filled at once, so only its first finding follows it: a later one sees
// only the fill colour (or, when the border is the fill colour, border
// pixels) and goes no further, and a run that held only the fill colour
// before is never followed. Following a run queues it once in its own
// direction and once in the opposite direction for each end that sticks out
// beyond its parent: at most three entries. The start run queues two.
std::size_t SpanFillQueueBound(const ClipRect& clip);

// Fills the region around (x, y) bounded by `border` and the clip rectangle
// with `fill`, by horizontal runs with a first-in first-out queue of at most
// `capacity` waiting runs (failure 7 when it would overflow; what is filled
// by then stays). Nothing happens when (x, y) is outside `clip` or has the
// border colour. A found run that held only the fill colour is not followed;
// the start run always is. `pixels` holds rows of kScreenWidth bytes and must
// cover `clip`.
SpanFillStats SpanFill(std::span<std::uint8_t> pixels, const ClipRect& clip,
                       int x, int y, std::uint8_t fill, std::uint8_t border,
                       std::size_t capacity);

}  // namespace kelmor::platform
