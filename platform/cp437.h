// Code page 437, the character set of the text grid, and Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmor::platform {

// The Unicode character that a code stands for (code 0 gives U+0000).
char32_t Cp437ToUnicode(std::uint8_t code);

// The code for a Unicode character, or nullopt when code page 437 has none.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

std::string EncodeUtf8(char32_t character);

// Decodes the UTF-8 character at the front of `text` and removes it; nullopt
// (and `text` unchanged) for a malformed or overlong sequence.
std::optional<char32_t> TakeUtf8(std::string_view& text);

}  // namespace kelmor::platform
