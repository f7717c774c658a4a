// Where two frames of colour numbers differ, as a few rectangles to draw
// again: each run of changed rows from its left-most to its right-most
// changed column, and runs near each other taken as one where one part costs
// less than two. Plain logic, no window system.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/view/view_mapping.h"

namespace kelmor::shared {

// What a part costs beyond its pixels (a request to the display, the
// enlargement's setup), in frame pixels.
inline constexpr int kPartCost = 256;
// Parts that a frame is put in at most.
inline constexpr int kMostParts = 4;

// Rectangles of frames `width` x `height` pixels (row by row, a byte each)
// that together hold every pixel in which `before` and `after` differ: top
// to bottom, on rows of their own, at most kMostParts; none when the frames
// are the same.
std::vector<platform::view::ViewRect> ChangedParts(const std::uint8_t* before,
                                                   const std::uint8_t* after,
                                                   int width, int height);

// Joins neighbours of `parts` (top to bottom, on rows of their own) where
// the rectangle holding both costs no more than the two (`part_cost` per
// part beyond its area), and further the cheapest joins while there are
// more than `most`.
void JoinParts(std::vector<platform::view::ViewRect>& parts, int part_cost,
               int most);

}  // namespace kelmor::shared
