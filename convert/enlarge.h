// Pictures resized for PNG output: crisp whole factors, the 4:3 shape the
// window shows, or a size that fits a box (thumbnails), always as whole
// pixels of the display colours.
#pragma once

#include "convert/indexed_image.h"

namespace kelmor::convert {

struct PixelSize {
  int width;
  int height;
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// `scale` times the picture's size; with `aspect` each pixel 1.2 times as
// tall as wide, as the window shows the 4:3 picture (the height rounded).
PixelSize ScaledSize(PixelSize picture, int scale, bool aspect);

// The largest size of the picture's shape (4:3 pixels with `aspect`) whose
// longer side is at most `longest`: a whole multiple when one fits, else
// shrunk, each side at least 1.
PixelSize FittedSize(PixelSize picture, bool aspect, int longest);

// Each output pixel the input pixel under it: every input pixel becomes a
// block of whole pixels (5 x 6 at 5 times with the 4:3 shape).
IndexedImage ResizeNearest(const IndexedImage& image, PixelSize size);

}  // namespace kelmor::convert
