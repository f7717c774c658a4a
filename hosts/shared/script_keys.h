// The characters and key names of input scripts, as key codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace kelmor::shared {

using platform::TakeUtf8;

// The key code that a typed character gives: printable ASCII and space as
// themselves, a tab as Tab, any other character with a code page 437 code of
// 128 or more as that code; nullopt otherwise (control characters and the
// glyphs of the control codes, which would read as Enter, Backspace, ...).
std::optional<std::string> KeyCodeForCharacter(char32_t character);

// The keys that typing `utf8` gives, one code each: a character without a
// key, and a byte that is no UTF-8, as '?'.
std::string TypedText(std::string_view utf8);

// The key code for the NAME of `key`: a key name ("Enter", "F1", ...), a
// printable ASCII character, or one UTF-8 character with a code of 128 or
// more.
std::optional<std::string> KeyCodeForScriptName(std::string_view name);

// The NAME under which `key` gives `code`, the inverse of
// KeyCodeForScriptName (codes of 128 or more as their UTF-8 character), for
// writing recordings; nullopt for a code that no script can give.
std::optional<std::string> ScriptNameForKeyCode(std::string_view code);

// "'x'" for a printable character, "U+0007" otherwise, for messages.
std::string DescribeCharacter(char32_t character);

}  // namespace kelmor::shared
