// What changed between two pictures of colour numbers: word-wide
// comparisons, so that a look at the whole screen costs little. Plain
// logic, no browser.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/view/view_mapping.h"

namespace kelmor::web {

bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t size);

// The smallest rectangle that holds every pixel in which `before` and
// `after` (`width` x `height` bytes, row by row) differ; empty when none.
platform::view::ViewRect ChangedRect(const std::uint8_t* before,
                                     const std::uint8_t* after, int width,
                                     int height);

// The smallest rectangle holding both; an empty one adds nothing.
platform::view::ViewRect Union(const platform::view::ViewRect& a,
                               const platform::view::ViewRect& b);

}  // namespace kelmor::web
