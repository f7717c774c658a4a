// Pictures enlarged for PNG output: crisp whole factors, or the 4:3 shape the
// window shows.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/indexed_image.h"
#include "platform/view/shown_picture.h"

namespace kelmor::convert {

// Each pixel repeated `factor` times across and down.
IndexedImage ScaleCrisp(const IndexedImage& image, int factor);

using platform::view::RgbImage;

// The picture in display colours as the window shows it at `scale`: `scale`
// times as wide, each pixel 1.2 times as tall as wide (the height rounded),
// by the window's own sharp enlargement.
RgbImage ShowFourByThree(const IndexedImage& image, int scale);

}  // namespace kelmor::convert
