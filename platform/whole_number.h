// Whole numbers as the command lines take them.
#pragma once

#include <limits>
#include <optional>
#include <string_view>

namespace kelmor::platform {

// `text` as a number 1..`most` written in decimal digits alone (no sign, no
// blank; leading zeros are fine), or nullopt.
std::optional<int> ParsePositive(std::string_view text,
                                 int most = std::numeric_limits<int>::max());

}  // namespace kelmor::platform
