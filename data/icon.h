// The program's icon: one of the toolbox's pictures, cropped to what it
// draws and enlarged with crisp pixels onto a transparent square.
#pragma once

#include <cstdint>
#include <vector>

#include "data/art.h"

namespace kelmor::data {

// The picture the icon is drawn from, in the art directory.
inline constexpr const char* kIconArt = "fill";

// `size` x `size` RGBA pixels in the display's colours: the art's opaque
// cells, cropped, enlarged by the largest whole factor that fits and
// centred; see-through cells and the margin are transparent.
std::vector<std::uint8_t> DrawIcon(const Art& art, int size);

}  // namespace kelmor::data
