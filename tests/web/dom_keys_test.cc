// Browser key names as the keyboard poll's codes.
#include "hosts/web/dom_keys.h"

#include <gtest/gtest.h>

namespace kelmor::web {
namespace {

using namespace std::string_literals;

// Each row feeds one browser key name with no modifiers held. Plain characters give a
// one-character code. Arrows, Delete and function keys give two characters, a NUL and then a
// second byte.
TEST(DomKeys, NamedAndTypedKeys) {
  struct Case {
    const char* key;
    // The s suffix on the rows' literals keeps that leading NUL: "\0H"s is two characters long,
    // while a plain "\0H" would convert to an empty string. nullopt means the key has no code at
    // all.
    std::optional<std::string> code;
  };
  for (const Case& c : {
           Case{"Enter", "\r"s},
           {"Escape", "\x1b"s},
           {"Backspace", "\b"s},
           {"Tab", "\t"s},
           {" ", " "s},
           {"a", "a"s},
           {"~", "~"s},
           {"ArrowUp", "\0H"s},
           {"ArrowLeft", "\0K"s},
           {"PageDown", "\0Q"s},
           {"Delete", "\0S"s},
           {"F1", "\0;"s},
           {"F12", "\0\x86"s},
           {"\xc3\xa9", "\x82"s},           // é, code page 437 130
           {"\xe2\x82\xac", std::nullopt},  // € has no code
           {"Shift", std::nullopt},
           {"Dead", std::nullopt},
           {"F13", std::nullopt},
           {"Unidentified", std::nullopt},
       }) {
    EXPECT_EQ(KeyCodeForDomKey(c.key, {}), c.code) << c.key;
  }
}

TEST(DomKeys, BrowserShortcutsStayWithTheBrowser) {
  EXPECT_EQ(KeyCodeForDomKey("r", {.ctrl = true}), std::nullopt);
  EXPECT_EQ(KeyCodeForDomKey("c", {.meta = true}), std::nullopt);
  // AltGr arrives as Ctrl+Alt and types its character.
  EXPECT_EQ(KeyCodeForDomKey("@", {.ctrl = true, .alt = true}), "@");
}

TEST(DomKeys, AltEnterIsFullscreen) {
  EXPECT_TRUE(IsFullscreenKey("Enter", {.alt = true}));
  EXPECT_FALSE(IsFullscreenKey("Enter", {}));
  // Ctrl+Alt is how AltGr arrives, so Enter with both must not count as Alt+Enter.
  EXPECT_FALSE(IsFullscreenKey("Enter", {.ctrl = true, .alt = true}));
  EXPECT_FALSE(IsFullscreenKey("a", {.alt = true}));
}

}  // namespace
}  // namespace kelmor::web
