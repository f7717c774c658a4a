// Key codes as the keyboard poll gives them, and the key names of the input
// script format.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelmor::platform {

// The code of a named key ("Enter", "F1", "a", ...): one character, or
// character 0 and a scan code for an extended key; nullopt for an unknown name.
std::optional<std::string> KeyCodeForName(std::string_view name);

// The script name of a key code, the inverse of KeyCodeForName; a printable
// character other than space is its own name.
std::optional<std::string> KeyNameForCode(std::string_view code);

}  // namespace kelmor::platform
