// The browser's key names.
#include "hosts/web/dom_keys.h"

#include <array>

#include "hosts/shared/script_keys.h"
#include "platform/keys.h"

namespace kelmor::web {
namespace {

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
  // Ctrl is ruled out, so AltGr+Enter arriving as Ctrl+Alt does not count.
  return key == "Enter" && modifiers.alt && !modifiers.ctrl && !modifiers.meta;
}

std::optional<std::string> KeyCodeForDomKey(std::string_view key,
                                            Modifiers modifiers) {
  // AltGr can arrive as Ctrl+Alt: those presses type characters.
  if (modifiers.meta || (modifiers.ctrl && !modifiers.alt)) return std::nullopt;
  // A copy, so that `key` is still whole for the name comparisons below.
  std::string_view rest = key;
  // A key is typed text only if one character uses it up: "a" does, while "ArrowUp" leaves a
  // remainder and goes on to the names.
  if (std::optional<char32_t> character = shared::TakeUtf8(rest);
      character && rest.empty()) {
    return shared::KeyCodeForCharacter(*character);
  }
  for (const Rename& rename : kRenames) {
    if (key == rename.dom) return platform::KeyCodeForName(rename.script);
  }
  // These names pass unchanged. The length test concerns function keys such as "F1"; a lone "F"
  // has already returned as a character. Whatever else begins with F is left for KeyCodeForName to
  // settle.
  if (key == "Enter" || key == "Escape" || key == "Backspace" || key == "Tab" ||
      key == "Home" || key == "End" || (key.size() >= 2 && key[0] == 'F')) {
    return platform::KeyCodeForName(key);
  }
  return std::nullopt;
}

}  // namespace kelmor::web
