// The browser's key names.
#include "platform/web/dom_keys.h"

#include <array>

#include "platform/keys.h"
#include "platform/replay/script_keys.h"

namespace kelmor::platform::web {
namespace {

// Translates the browser's key names into key codes. KeyCodeForDomKey first turns away Meta and
// plain Ctrl presses, then tries the name as a single character, then the rename table, then the
// names both sides spell alike; anything else gives nullopt. IsFullscreenKey is a separate test
// for Alt+Enter.
struct Rename {
  std::string_view dom;
  std::string_view script;
};
constexpr std::array kRenames = {
    Rename{"ArrowUp", "Up"},     Rename{"ArrowDown", "Down"},
    Rename{"ArrowLeft", "Left"}, Rename{"ArrowRight", "Right"},
    Rename{"PageUp", "PgUp"},    Rename{"PageDown", "PgDn"},
    Rename{"Insert", "Ins"},     Rename{"Delete", "Del"},
};

}  // namespace

bool IsFullscreenKey(std::string_view key, Modifiers modifiers) {
  return key == "Enter" && modifiers.alt && !modifiers.ctrl && !modifiers.meta;
}

std::optional<std::string> KeyCodeForDomKey(std::string_view key,
                                            Modifiers modifiers) {
  // AltGr can arrive as Ctrl+Alt: those presses type characters.
  if (modifiers.meta || (modifiers.ctrl && !modifiers.alt)) return std::nullopt;
  // TakeUtf8 consumes from this copy, so `key` stays whole for the comparisons below. An empty
  // rest means the name was one character; "Enter" leaves "nter" and goes on.
  std::string_view rest = key;
  if (std::optional<char32_t> character = replay::TakeUtf8(rest);
      character && rest.empty()) {
    return replay::KeyCodeForCharacter(*character);
  }
  for (const Rename& rename : kRenames) {
    if (key == rename.dom) return KeyCodeForName(rename.script);
  }
  // The F test lets through any longer name starting with F, not just F1 and its like, so
  // KeyCodeForName has the last word.
  if (key == "Enter" || key == "Escape" || key == "Backspace" || key == "Tab" ||
      key == "Home" || key == "End" || (key.size() >= 2 && key[0] == 'F')) {
    return KeyCodeForName(key);
  }
  return std::nullopt;
}

}  // namespace kelmor::platform::web
