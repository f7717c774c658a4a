// Browser key presses as the key codes of the keyboard poll, and the key the
// page keeps for itself. Plain logic, no browser.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelmor::web {

// The modifier keys held with a key press.
struct Modifiers {
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// Alt+Enter toggles fullscreen and never reaches the program.
bool IsFullscreenKey(std::string_view key, Modifiers modifiers);

// The code for a key press whose KeyboardEvent.key is `key` (UTF-8): the
// named keys of the input scripts under their browser names ("ArrowUp",
// "PageDown", ...), or one typed character; nullopt for anything else
// (modifiers alone, dead keys, characters without a code page 437 code) and
// for presses with Ctrl or Meta, which belong to the browser.
std::optional<std::string> KeyCodeForDomKey(std::string_view key,
                                            Modifiers modifiers);

}  // namespace kelmor::web
