// The window's key table.
#include "hosts/desktop/key_mapping.h"

#include <array>

#include "hosts/shared/script_keys.h"
#include "platform/keys.h"

namespace kelmor::desktop {
namespace {

// Turns window input into codes for the keyboard poll along two routes: keys that type no text are
// looked up in a table of names, and typed text is decoded character by character. HostKeyFor
// stands apart and picks out the combinations the window keeps. KeyCodeForKey does not test for
// those, so HostKeyFor has to be asked first, or Alt+Enter would also yield the code of Enter.
// Nothing is remembered between calls.
struct KeyName {
  SDL_Keycode key;
  std::string_view name;
  bool keypad = false;  // only with Num Lock off
};

// Each SDL key stands here once, so the order of the entries does not matter, while several keys
// may share a name.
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

std::optional<std::string> KeyCodeForKey(SDL_Keycode key, Uint16 modifiers) {
  const bool num_lock = modifiers & KMOD_NUM;
  for (const KeyName& entry : kKeyNames) {
    // With Num Lock on, SDLK_KP_8 is passed over and ends as nullopt; with it off, it gives the
    // code of Up. Keypad Enter carries no flag and matches either way.
    if (entry.key == key && !(entry.keypad && num_lock)) {
      return platform::KeyCodeForName(entry.name);
    }
  }
  return std::nullopt;
}

std::vector<std::string> KeyCodesForText(std::string_view utf8) {
  std::vector<std::string> codes;
  while (!utf8.empty()) {
    // TakeUtf8 has to shorten the view itself on success, since nothing else here does; the loop
    // ends only because each round uses up input.
    std::optional<char32_t> character = shared::TakeUtf8(utf8);
    if (!character) {
      utf8.remove_prefix(1);  // a malformed byte types nothing
      continue;
    }
    if (*character == '\t') continue;  // Tab comes as a key event
    if (auto code = shared::KeyCodeForCharacter(*character)) {
      codes.push_back(*code);
    }
  }
  return codes;
}

}  // namespace kelmor::desktop
