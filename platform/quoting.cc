// Quoting outside words for messages.
#include "platform/quoting.h"

#include <cstdio>
#include <optional>

#include "platform/cp437.h"

namespace kelmor::platform {
namespace {

bool IsBidiControl(char32_t character) {
  return character == 0x061C || character == 0x200E || character == 0x200F ||
         (character >= 0x202A && character <= 0x202E) ||
         (character >= 0x2066 && character <= 0x2069);
}

bool IsUnsafe(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F) ||
         IsBidiControl(character);
}

void AppendEscaped(std::string& out, char byte) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02X",
                static_cast<unsigned>(static_cast<unsigned char>(byte)));
  out += escape;
}

// Takes the next character of `text`: its bytes, and whether they are a
// safe character (false for a byte that is no UTF-8).
std::string_view TakeCharacter(std::string_view& text, bool& safe) {
  std::string_view rest = text;
  std::optional<char32_t> character = TakeUtf8(rest);
  const std::size_t length = character ? text.size() - rest.size() : 1;
  safe = character && !IsUnsafe(*character);
  std::string_view bytes = text.substr(0, length);
  text.remove_prefix(length);
  return bytes;
}

}  // namespace

std::string Quoted(std::string_view text, std::size_t max_length) {
  std::string out = "'";
  std::size_t shown = 0;
  // False, with the ellipsis put out, once the word is too long to go on.
  auto room = [&] {
    if (shown++ < max_length) return true;
    out += "\u2026";
    return false;
  };
  while (!text.empty()) {
    bool safe = false;
    const std::string_view bytes = TakeCharacter(text, safe);
    if (safe) {
      if (!room()) break;
      if (bytes == "'" || bytes == "\\") out += '\\';
      out += bytes;
      continue;
    }
    for (char byte : bytes) {
      if (!room()) return out + "'";
      AppendEscaped(out, byte);
    }
  }
  return out + "'";
}

std::string ShownName(std::string_view name) {
  if (!HasUnsafeCharacters(name) && name.size() <= kShownNameLength &&
      name.find_first_of("'\\") == std::string_view::npos) {
    return std::string(name);
  }
  return Quoted(name, kShownNameLength);
}

bool HasUnsafeCharacters(std::string_view text) {
  while (!text.empty()) {
    bool safe = false;
    TakeCharacter(text, safe);
    if (!safe) return true;
  }
  return false;
}

}  // namespace kelmor::platform
