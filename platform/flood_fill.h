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
// filled when it is found, so it is followed (queued) only the first time it
// is found: any later finding sees only the fill colour and stops. Following
// a run queues it once in its own direction, plus once in the opposite
// direction for each end where it sticks out beyond its parent, at most
// three entries; the start run queues two. Border pixels never change, so
// the maximal runs stay what they were, and a run that already held only the
// fill colour is never followed at all.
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
