// Quoting script words for messages.
#include "hosts/shared/quoting.h"

#include <cstdio>

#include "hosts/shared/script_keys.h"

namespace kelmor::shared {
namespace {

// Builds a quoted word one character at a time, decoding first so that control characters are
// judged by code point and not by byte. A two-byte control such as U+0085 comes out as \xC2\x85.
bool IsControl(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  for (char byte : bytes) {
    char escape[8];
    // Without the step through unsigned char, a negative char would be sign-extended and print as
    // eight digits.
    std::snprintf(escape, sizeof escape, "\\x%02X",
                  static_cast<unsigned>(static_cast<unsigned char>(byte)));
    out += escape;
  }
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string out = "'";
  while (!text.empty()) {
    std::string_view rest = text;
    std::optional<char32_t> character = TakeUtf8(rest);
    if (!character) {
      // Only one byte is given up, so decoding resumes at the very next one.
      AppendEscaped(out, text.substr(0, 1));
      text.remove_prefix(1);
      continue;
    }
    std::string_view bytes = text.substr(0, text.size() - rest.size());
    text = rest;
    if (IsControl(*character)) {
      AppendEscaped(out, bytes);
      continue;
    }
    if (*character == '\'' || *character == '\\') out += '\\';
    out += bytes;
  }
  return out + "'";
}

}  // namespace kelmor::shared
