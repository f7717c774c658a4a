// Image blocks between the graphics screen's pixels and the work buffer: the
// copy and draw rules on whole pixel coordinates.
#pragma once

#include "platform/display.h"
#include "platform/screen.h"
#include "storage/work_buffer.h"

namespace kelmor::storage {

using GraphicsPixels = decltype(platform::Screen::graphics);

// The most pixels a block may hold: the buffer less its two header words.
inline constexpr int kMaxBlockPixels = static_cast<int>(kWorkBufferSize) - 4;

// Stores the rectangle with corners (x1, y1), (x2, y2) (either order,
// inclusive) at the buffer's start. A pixel off the screen is stored as
// colour 0. A block of more than kMaxBlockPixels raises failure 5 and leaves
// the buffer as it was.
void CopyImageBlock(const GraphicsPixels& pixels, WorkBuffer& buffer, int x1,
                    int y1, int x2, int y2);

// Draws the block at the buffer's start with its top-left corner at (x, y).
// Failure 5, nothing drawn, when the block has no width or height, when its
// bottom-right pixel lies outside `clip`, or when it claims more pixels than
// the buffer holds. Pixels that would fall off the screen are not drawn.
void DrawImageBlock(const WorkBuffer& buffer, GraphicsPixels& pixels,
                    const platform::ClipRect& clip, int x, int y);

}  // namespace kelmor::storage
