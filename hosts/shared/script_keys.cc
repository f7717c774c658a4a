// Script characters and key names.
#include "hosts/shared/script_keys.h"

#include <cstdio>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace kelmor::shared {
// Translates between script text and one-byte key codes by way of code page 437, in both
// directions. Names are looked up in the platform's table first, and single characters from 128 up
// are then converted here: U+00E9 gives code 0x82 and comes back from it. Parsing refuses what has
// no key, while TypedText puts '?' in its place.
std::optional<std::string> KeyCodeForCharacter(char32_t character) {
  if (character == '\t') return std::string("\t");
  if (character >= 0x20 && character < 0x7F) {
    return std::string(1, static_cast<char>(character));
  }
  if (character < 0x80) return std::nullopt;
  std::optional<std::uint8_t> code = platform::UnicodeToCp437(character);
  if (!code || *code < 0x80) return std::nullopt;
  return std::string(1, static_cast<char>(*code));
}

std::optional<std::string> KeyCodeForScriptName(std::string_view name) {
  if (std::optional<std::string> code = platform::KeyCodeForName(name))
    return code;
  std::string_view rest = name;
  std::optional<char32_t> character = TakeUtf8(rest);
  // The name must be exactly one character; ASCII was already settled by the table lookup.
  if (!character || !rest.empty() || *character < 0x80) return std::nullopt;
  return KeyCodeForCharacter(*character);
}

std::string TypedText(std::string_view utf8) {
  std::string typed;
  while (!utf8.empty()) {
    std::optional<char32_t> character = TakeUtf8(utf8);
    std::optional<std::string> code;
    if (character) {
      code = KeyCodeForCharacter(*character);
    } else {
      // Steps over one undecodable byte so that decoding resumes at the next.
      utf8.remove_prefix(1);
    }
    typed += code ? *code : "?";
  }
  return typed;
}

std::optional<std::string> ScriptNameForKeyCode(std::string_view code) {
  if (std::optional<std::string> name = platform::KeyNameForCode(code))
    return name;
  // The cast matters where char is signed, as 0x82 would otherwise compare as negative.
  if (code.size() != 1 || static_cast<unsigned char>(code[0]) < 0x80) {
    return std::nullopt;
  }
  return platform::EncodeUtf8(
      platform::Cp437ToUnicode(static_cast<std::uint8_t>(code[0])));
}

std::string DescribeCharacter(char32_t character) {
  // A space is excluded and shown as U+0020, since quoted it would be hard to see.
  if (character > 0x20 && (character < 0x7F || character > 0x9F)) {
    return "'" + platform::EncodeUtf8(character) + "'";
  }
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X",
                static_cast<unsigned>(character));
  return buffer;
}

}  // namespace kelmor::shared
