// The window's keys and typed text as key codes, and the keys the window
// keeps for itself.
#include "hosts/desktop/key_mapping.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/keys.h"

namespace kelmor::desktop {
namespace {

using namespace std::string_literals;

TEST(KeyCodeForKey, KeysThatTypeNoText) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    std::optional<std::string> code;
  };
  // The s suffix makes a string of known length. As a plain literal, a code that begins with a
  // zero byte would end right there and come out empty, and the arrows could no longer be told
  // apart. A std::nullopt means that the key itself gives no code.
  for (const Case& c : {
           Case{SDLK_RETURN, KMOD_NONE, "\r"},
           Case{SDLK_KP_ENTER, KMOD_NUM, "\r"},
           Case{SDLK_ESCAPE, KMOD_NONE, "\x1b"},
           Case{SDLK_BACKSPACE, KMOD_NONE, "\b"},
           Case{SDLK_TAB, KMOD_NONE, "\t"},
           Case{SDLK_UP, KMOD_NONE, "\0H"s},
           Case{SDLK_DOWN, KMOD_NONE, "\0P"s},
           Case{SDLK_LEFT, KMOD_NONE, "\0K"s},
           Case{SDLK_RIGHT, KMOD_SHIFT, "\0M"s},
           Case{SDLK_HOME, KMOD_NONE, "\0G"s},
           Case{SDLK_END, KMOD_NONE, "\0O"s},
           Case{SDLK_PAGEUP, KMOD_NONE, "\0I"s},
           Case{SDLK_PAGEDOWN, KMOD_NONE, "\0Q"s},
           Case{SDLK_INSERT, KMOD_NONE, "\0R"s},
           Case{SDLK_DELETE, KMOD_NONE, "\0S"s},
           Case{SDLK_F1, KMOD_NONE, "\0;"s},
           Case{SDLK_F10, KMOD_NONE, "\0D"s},
           Case{SDLK_F11, KMOD_NONE, "\0\x85"s},
           Case{SDLK_F12, KMOD_NONE, "\0\x86"s},
           // The keypad gives the extended keys with Num Lock off; with it
           // on, its digits arrive as text.
           Case{SDLK_KP_8, KMOD_NONE, "\0H"s},
           Case{SDLK_KP_3, KMOD_NONE, "\0Q"s},
           Case{SDLK_KP_PERIOD, KMOD_NONE, "\0S"s},
           Case{SDLK_KP_8, KMOD_NUM, std::nullopt},
           // Printable keys arrive as text.
           Case{SDLK_a, KMOD_NONE, std::nullopt},
           Case{SDLK_SPACE, KMOD_NONE, std::nullopt},
           Case{SDLK_LSHIFT, KMOD_SHIFT, std::nullopt},
       }) {
    EXPECT_EQ(KeyCodeForKey(c.key, c.modifiers), c.code)
        << SDL_GetKeyName(c.key);
  }
}

TEST(KeyCodeForKey, EveryCodeCanBeRecorded) {
  for (SDL_Keycode key = SDLK_UNKNOWN; key < 0x40000200; ++key) {
    // SDL numbers keys that have a character by that character and the others by their scancode
    // with bit 30 set. Jumping from 0x80 to 0x40000000 spares the loop about a billion values in
    // between, so it tries 128 + 512 keys.
    if (key == 0x80) key = 0x40000000;
    // Keys that give no code are passed over; each code that does come back must have a name.
    if (std::optional<std::string> code = KeyCodeForKey(key, KMOD_NONE)) {
      EXPECT_TRUE(platform::KeyNameForCode(*code)) << SDL_GetKeyName(key);
    }
  }
}

TEST(HostKeyFor, AltEnterAndCtrlF5BelongToTheWindow) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    HostKey host_key;
  };
  // The left and the right modifier key both count, and Num Lock being on as well makes no
  // difference. Without the modifier, or with the wrong one, the key is not claimed by the window.
  for (const Case& c : {
           Case{SDLK_RETURN, KMOD_LALT, HostKey::kToggleFullscreen},
           Case{SDLK_KP_ENTER, KMOD_RALT, HostKey::kToggleFullscreen},
           Case{SDLK_RETURN, KMOD_NONE, HostKey::kNone},
           Case{SDLK_RETURN, KMOD_LCTRL, HostKey::kNone},
           Case{SDLK_F5, KMOD_RCTRL, HostKey::kScreenshot},
           Case{SDLK_F5, KMOD_LCTRL | KMOD_NUM, HostKey::kScreenshot},
           Case{SDLK_F5, KMOD_NONE, HostKey::kNone},
           Case{SDLK_F6, KMOD_LCTRL, HostKey::kNone},
       }) {
    EXPECT_EQ(HostKeyFor(c.key, c.modifiers), c.host_key)
        << SDL_GetKeyName(c.key) << " with " << c.modifiers;
  }
}

TEST(KeyCodesForText, PrintableAsciiAndCodePage437) {
  struct Case {
    std::string text;
    std::vector<std::string> codes;
  };
  // A character without a usable code is dropped and the text after it still counts: a, é, € and b
  // give three codes. A stray 0xFF costs only itself, and a sequence cut off after its first byte
  // gives nothing. Some literals are split because the letter that follows would be read as
  // another digit of the hex escape.
  for (const Case& c : {
           Case{"a", {"a"}},
           Case{"Hi!", {"H", "i", "!"}},
           Case{" ", {" "}},
           Case{"~", {"~"}},
           Case{"\xc3\xa9", {"\x82"}},      // é
           Case{"\xc2\xbd", {"\xab"}},      // ½
           Case{"\xe2\x96\x88", {"\xdb"}},  // █
           Case{"\xe2\x82\xac", {}},        // € has no code
           Case{"\xe2\x98\xba", {}},        // ☺ would read as a control key
           Case{"\xe2\x8c\x82", {}},        // ⌂ likewise (code 127)
           Case{"\x7f", {}},
           Case{"\t", {}},
           Case{"a\xc3\xa9\xe2\x82\xac"
                "b",
                {"a", "\x82", "b"}},
           Case{"\xff"
                "a",
                {"a"}},
           Case{"\xc3", {}},
       }) {
    // Whole vectors are compared, so the order and the number of codes have to match too.
    EXPECT_EQ(KeyCodesForText(c.text), c.codes) << c.text;
  }
}

}  // namespace
}  // namespace kelmor::desktop
