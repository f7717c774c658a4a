// Key codes and the names and characters of scripts.
#include "hosts/shared/script_keys.h"

#include <gtest/gtest.h>

namespace kelmor::shared {
namespace {

// Checks that key codes and their script names map onto each other, and that TakeUtf8 reads one
// character at a time. A code is a single byte, or a zero byte and a second one for keys such as
// the arrows; each code listed must come back unchanged from its name.
TEST(ScriptKeysTest, EveryKeyAScriptCanGiveIsNamedSoThatItParsesBack) {
  std::vector<std::string> codes = {"\r", "\x1b", "\b", "\t"};
  for (int code = 0x20; code < 0x100; ++code) {
    if (code != 0x7F) codes.emplace_back(1, static_cast<char>(code));
  }
  for (char scan : {'H', 'P', 'K', 'M', 'G', 'O', 'I', 'Q', 'R', 'S', ';', 'D',
                    '\x85', '\x86'}) {
    codes.push_back(std::string(1, '\0') + scan);
  }
  for (const std::string& code : codes) {
    std::optional<std::string> name = shared::ScriptNameForKeyCode(code);
    ASSERT_TRUE(name) << "code " << static_cast<int>(code.back());
    EXPECT_EQ(shared::KeyCodeForScriptName(*name), code) << *name;
  }
}

TEST(ScriptKeysTest, ControlCodesWithoutAKeyHaveNoName) {
  // Line feed has no name though carriage return is Enter, and two characters make a code only
  // when the first is zero.
  for (const char* code : {"\x01", "\x0a", "\x7f", "ab", ""}) {
    EXPECT_FALSE(shared::ScriptNameForKeyCode(code))
        << static_cast<int>(code[0]);
  }
}

TEST(ScriptKeysTest, Utf8IsDecodedStrictly) {
  // left counts the bytes that remain: a decoded character is taken off the front, so \xC3\xA9x
  // leaves 1, while a refused sequence stays in the text whole.
  const struct {
    std::string_view bytes;
    std::optional<char32_t> character;
    std::size_t left;
  } cases[] = {
      {"a", U'a', 0},
      {"\xC3\xA9x", U'\u00E9', 1},
      {"\xE2\x96\x88", U'\u2588', 0},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 0},
      {"\x80", std::nullopt, 1},              // stray continuation byte
      {"\xC1\xBF", std::nullopt, 2},          // overlong
      {"\xE0\x80\xAF", std::nullopt, 3},      // overlong
      {"\xED\xBF\xBF", std::nullopt, 3},      // surrogate
      {"\xF4\x90\x80\x80", std::nullopt, 4},  // beyond U+10FFFF
      {"\xE2\x96", std::nullopt, 2},          // cut short
      {"\xC3(", std::nullopt, 2},
  };
  for (const auto& c : cases) {
    std::string_view text = c.bytes;
    EXPECT_EQ(shared::TakeUtf8(text), c.character) << c.bytes;
    EXPECT_EQ(text.size(), c.left) << c.bytes;
  }
}

}  // namespace
}  // namespace kelmor::shared
