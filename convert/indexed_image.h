// A rectangle of display colour indices, the converter's picture in memory.
#pragma once

#include <cstdint>
#include <vector>

namespace kelmor::convert {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row-major colour indices
  friend bool operator==(const IndexedImage&, const IndexedImage&) = default;
};

}  // namespace kelmor::convert
