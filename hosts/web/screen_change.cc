// Comparing pictures a word at a time.
#include "hosts/web/screen_change.h"

#include <algorithm>
#include <cstring>

namespace kelmor::web {
namespace {

// Finds where two pictures differ, eight bytes at a time, with single bytes to pin down the spot
// or finish a short rest. FirstDifference scans from the front and LastDifference from the back;
// ChangedRect uses both on each changed row to widen its rectangle, while SameBytes needs only the
// first.
constexpr std::size_t kWord = sizeof(std::uint64_t);

std::uint64_t WordAt(const std::uint8_t* p) {
  std::uint64_t word;
  // Copied because p may lie at any address, where reading it as a word directly would be
  // undefined.
  std::memcpy(&word, p, kWord);
  return word;
}

// The first index in [0, size) at which a and b differ, or size.
std::size_t FirstDifference(const std::uint8_t* a, const std::uint8_t* b,
                            std::size_t size) {
  std::size_t i = 0;
  while (i + kWord <= size && WordAt(a + i) == WordAt(b + i)) i += kWord;
  while (i < size && a[i] == b[i]) ++i;
  return i;
}

// One past the last index at which a and b differ, or 0.
std::size_t LastDifference(const std::uint8_t* a, const std::uint8_t* b,
                           std::size_t size) {
  std::size_t end = size;
  // Testing end first keeps end - kWord from wrapping below zero.
  while (end >= kWord && WordAt(a + end - kWord) == WordAt(b + end - kWord)) {
    end -= kWord;
  }
  while (end > 0 && a[end - 1] == b[end - 1]) --end;
  return end;
}

bool Empty(const platform::view::ViewRect& r) {
  return r.width <= 0 || r.height <= 0;
}

}  // namespace

bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t size) {
  return FirstDifference(a, b, size) == size;
}

platform::view::ViewRect ChangedRect(const std::uint8_t* before,
                                     const std::uint8_t* after, int width,
                                     int height) {
  const auto row_size = static_cast<std::size_t>(width);
  int top = height, bottom = -1, left = width, right = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* a = before + y * row_size;
    const std::uint8_t* b = after + y * row_size;
    const std::size_t first = FirstDifference(a, b, row_size);
    // An equal row costs one scan and leaves the bounds alone.
    if (first == row_size) continue;
    top = std::min(top, y);
    bottom = y;
    left = std::min(left, static_cast<int>(first));
    right = std::max(right, static_cast<int>(LastDifference(a, b, row_size)));
  }
  if (bottom < 0) return {};
  // `right` is already one past the last column, but `bottom` is the last row itself, so only the
  // height adds 1. Changes at columns 10 and 20 of row 5 give {10, 5, 11, 1}.
  return {left, top, right - left, bottom - top + 1};
}

platform::view::ViewRect Union(const platform::view::ViewRect& a,
                               const platform::view::ViewRect& b) {
  // Without these two tests an empty rectangle at 0, 0 would pull the corner there.
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

}  // namespace kelmor::web
