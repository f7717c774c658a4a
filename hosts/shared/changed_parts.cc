// The changed parts of a frame.
#include "hosts/shared/changed_parts.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace kelmor::shared {
namespace {

using platform::view::ViewRect;

constexpr int kWord = sizeof(std::uint64_t);

// The word of bytes at `p` and `q` with a bit set where they differ.
std::uint64_t Differing(const std::uint8_t* p, const std::uint8_t* q) {
  std::uint64_t a;
  std::uint64_t b;
  std::memcpy(&a, p, kWord);
  std::memcpy(&b, q, kWord);
  return a ^ b;
}

// The first and the last byte of such a word, in memory order, that differ.
int FirstByte(std::uint64_t differing) {
  return (std::endian::native == std::endian::little
              ? std::countr_zero(differing)
              : std::countl_zero(differing)) /
         8;
}
int LastByte(std::uint64_t differing) {
  return kWord - 1 -
         (std::endian::native == std::endian::little
              ? std::countl_zero(differing)
              : std::countr_zero(differing)) /
             8;
}

// The columns [first, last) of a row `width` bytes wide from the first to
// the last in which `a` and `b` differ; first == last when none do.
std::pair<int, int> ChangedColumns(const std::uint8_t* a, const std::uint8_t* b,
                                   int width) {
  if (std::memcmp(a, b, width) == 0) return {0, 0};
  int first = 0;
  for (; first + kWord <= width; first += kWord) {
    if (const std::uint64_t d = Differing(a + first, b + first)) {
      first += FirstByte(d);
      break;
    }
  }
  while (a[first] == b[first]) ++first;
  int last = width;
  for (; last - kWord >= first; last -= kWord) {
    if (const std::uint64_t d = Differing(a + last - kWord, b + last - kWord)) {
      last += LastByte(d) + 1 - kWord;
      break;
    }
  }
  while (a[last - 1] == b[last - 1]) --last;
  return {first, last};
}

// The rectangle holding `upper` and `lower`, which lies below it.
ViewRect Holding(const ViewRect& upper, const ViewRect& lower) {
  const int left = std::min(upper.x, lower.x);
  const int right = std::max(upper.x + upper.width, lower.x + lower.width);
  return {left, upper.y, right - left, lower.y + lower.height - upper.y};
}

long Cost(const ViewRect& part, int part_cost) {
  return static_cast<long>(part.width) * part.height + part_cost;
}

}  // namespace

void JoinParts(std::vector<ViewRect>& parts, int part_cost, int most) {
  while (parts.size() > 1) {
    std::size_t best = 0;
    long best_extra = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      const long extra = Cost(Holding(parts[i], parts[i + 1]), part_cost) -
                         Cost(parts[i], part_cost) -
                         Cost(parts[i + 1], part_cost);
      if (extra < best_extra) {
        best = i;
        best_extra = extra;
      }
    }
    if (best_extra > 0 && static_cast<int>(parts.size()) <= most) return;
    parts[best] = Holding(parts[best], parts[best + 1]);
    parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(best) + 1);
  }
}

std::vector<ViewRect> ChangedParts(const std::uint8_t* before,
                                   const std::uint8_t* after, int width,
                                   int height) {
  std::vector<ViewRect> parts;
  for (int y = 0; y < height; ++y) {
    const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * width;
    const auto [first, last] = ChangedColumns(before + row, after + row, width);
    if (first == last) continue;
    const ViewRect line{first, y, last - first, 1};
    if (!parts.empty() && parts.back().y + parts.back().height == y) {
      parts.back() = Holding(parts.back(), line);
    } else {
      parts.push_back(line);
    }
  }
  JoinParts(parts, kPartCost, kMostParts);
  return parts;
}

}  // namespace kelmor::shared
