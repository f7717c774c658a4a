// Whole numbers as the command lines and the input scripts write them.
#pragma once

#include <optional>
#include <string_view>

namespace kelmor::platform {

// `text` as a number `least`..`most` written in decimal digits alone (no
// sign, no blank; leading zeros are fine), or nullopt.
std::optional<int> ParseWholeNumber(std::string_view text, int least, int most);

}  // namespace kelmor::platform
