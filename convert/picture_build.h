// Turning a picture of display colour indices into the picture file the
// program writes, and the size rule for pictures the load command draws.
#pragma once

#include <cstdint>
#include <vector>

#include "convert/indexed_image.h"

namespace kelmor::convert {

// Throws Refusal ("too large ...", giving both sizes) unless a picture of
// this size is drawn whole at (51, 1): at most 269 x 199 pixels, and no more
// pixels than an image block holds.
void RequireLoadable(int width, int height);

// The 58,891-byte file the program's save writes for this picture: the
// header, the image block, then zeros to the buffer's end. The picture must
// pass RequireLoadable.
std::vector<std::uint8_t> BuildPictureFile(const IndexedImage& image);

}  // namespace kelmor::convert
