// The window's key table.
#include "platform/sdl/key_mapping.h"

#include <array>

#include "platform/cp437.h"
#include "platform/keys.h"

namespace kelmor::platform::sdl {
namespace {

// Turns SDL keyboard input into the program's own key codes and into shortcuts for the host. A key
// press goes through HostKeyFor and KeyCodeForKey, which searches a constant table; typed text
// goes through KeyCodesForText, which decodes UTF-8 and keeps the characters that have a one-byte
// code. Nothing is remembered between calls, so the modifiers come in with each key.
struct KeyName {
  SDL_Keycode key;
  std::string_view name;
  bool keypad = false;  // only with Num Lock off
};

// Searched from the front, and the first usable entry wins. The keypad digits are flagged because
// with Num Lock on they type characters; keypad Enter is not, as it means Enter either way.
constexpr std::array kKeyNames = {
    KeyName{SDLK_RETURN, "Enter"},
    KeyName{SDLK_KP_ENTER, "Enter"},
    KeyName{SDLK_ESCAPE, "Escape"},
    KeyName{SDLK_BACKSPACE, "Backspace"},
    KeyName{SDLK_TAB, "Tab"},
    KeyName{SDLK_UP, "Up"},
    KeyName{SDLK_DOWN, "Down"},
    KeyName{SDLK_LEFT, "Left"},
    KeyName{SDLK_RIGHT, "Right"},
    KeyName{SDLK_HOME, "Home"},
    KeyName{SDLK_END, "End"},
    KeyName{SDLK_PAGEUP, "PgUp"},
    KeyName{SDLK_PAGEDOWN, "PgDn"},
    KeyName{SDLK_INSERT, "Ins"},
    KeyName{SDLK_DELETE, "Del"},
    KeyName{SDLK_F1, "F1"},
    KeyName{SDLK_F2, "F2"},
    KeyName{SDLK_F3, "F3"},
    KeyName{SDLK_F4, "F4"},
    KeyName{SDLK_F5, "F5"},
    KeyName{SDLK_F6, "F6"},
    KeyName{SDLK_F7, "F7"},
    KeyName{SDLK_F8, "F8"},
    KeyName{SDLK_F9, "F9"},
    KeyName{SDLK_F10, "F10"},
    KeyName{SDLK_F11, "F11"},
    KeyName{SDLK_F12, "F12"},
    KeyName{SDLK_KP_8, "Up", true},
    KeyName{SDLK_KP_2, "Down", true},
    KeyName{SDLK_KP_4, "Left", true},
    KeyName{SDLK_KP_6, "Right", true},
    KeyName{SDLK_KP_7, "Home", true},
    KeyName{SDLK_KP_1, "End", true},
    KeyName{SDLK_KP_9, "PgUp", true},
    KeyName{SDLK_KP_3, "PgDn", true},
    KeyName{SDLK_KP_0, "Ins", true},
    KeyName{SDLK_KP_PERIOD, "Del", true},
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the character at `text[at]` (SDL hands over valid UTF-8) and
// moves `at` past it; a malformed byte decodes as U+FFFD.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
  // Reads without a bounds check, so `at` must be inside the text. At least one byte is consumed,
  // which is what ends the loop in KeyCodesForText.
  const auto lead = static_cast<unsigned char>(text[at++]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (lead >= 0x80 && extra == 0) return 0xFFFD;
  // Strips the length bits. For the bytes C3 A9, `extra` is 1 and the mask 0x3F leaves 3; the loop
  // then makes (3 << 6) | 0x29 = 0xE9.
  char32_t character = lead & (0x7F >> extra);
  for (; extra > 0; --extra) {
    // The offending byte is not consumed, so the next call decodes it as a character of its own.
    if (at >= text.size() || !IsContinuation(text[at])) return 0xFFFD;
    character = (character << 6) | (text[at++] & 0x3F);
  }
  return character;
}

std::optional<std::string> CodeForCharacter(char32_t character) {
  if (character >= 0x20 && character < 0x7F) {
    return std::string(1, static_cast<char>(character));
  }
  if (character < 0x80) return std::nullopt;
  const std::optional<std::uint8_t> code = UnicodeToCp437(character);
  // A result below 0x80 would be mistaken for ASCII or a control code, so it is dropped.
  if (!code || *code < 0x80) return std::nullopt;
  return std::string(1, static_cast<char>(*code));
}

}  // namespace

HostKey HostKeyFor(SDL_Keycode key, Uint16 modifiers) {
  const bool alt = modifiers & KMOD_ALT;
  const bool ctrl = modifiers & KMOD_CTRL;
  if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
    return HostKey::kToggleFullscreen;
  }
  if (ctrl && key == SDLK_F5) return HostKey::kScreenshot;
  return HostKey::kNone;
}

// Num Lock is the one modifier looked at: Alt+Enter still gives the Enter code here, so a caller
// has to ask HostKeyFor first to keep shortcuts apart.
std::optional<std::string> KeyCodeForKey(SDL_Keycode key, Uint16 modifiers) {
  const bool num_lock = modifiers & KMOD_NUM;
  for (const KeyName& entry : kKeyNames) {
    if (entry.key == key && !(entry.keypad && num_lock)) {
      return KeyCodeForName(entry.name);
    }
  }
  return std::nullopt;
}

std::vector<std::string> KeyCodesForText(std::string_view utf8) {
  std::vector<std::string> codes;
  for (std::size_t at = 0; at < utf8.size();) {
    if (std::optional<std::string> code =
            CodeForCharacter(NextCharacter(utf8, at))) {
      codes.push_back(*code);
    }
  }
  return codes;
}

}  // namespace kelmor::platform::sdl
