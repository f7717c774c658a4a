// Parsing whole numbers.
#include "platform/whole_number.h"

#include <charconv>

namespace kelmor::platform {

// Checks for digits first because from_chars would accept a minus sign; a number too large for
// int, such as 99999999999, comes back as an error and gives nullopt.
std::optional<int> ParseWholeNumber(std::string_view text, int least,
                                    int most) {
  if (text.empty() ||
      text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  int value = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() ||
      value < least || value > most) {
    return std::nullopt;
  }
  return value;
}

}  // namespace kelmor::platform
