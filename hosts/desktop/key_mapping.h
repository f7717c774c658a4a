// Window keys and typed text as the key codes of the keyboard poll, and the
// keys the window keeps for itself.
#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelmor::desktop {

enum class HostKey { kNone, kToggleFullscreen, kScreenshot };

// Alt+Enter toggles fullscreen and Ctrl+F5 takes a screenshot; neither
// reaches the program.
HostKey HostKeyFor(SDL_Keycode key, Uint16 modifiers);

// The code of a key that does not type text: Enter, Escape, Backspace, Tab
// and the extended keys (the keypad's with Num Lock off); nullopt for any
// other key (printable keys arrive as text).
std::optional<std::string> KeyCodeForKey(SDL_Keycode key, Uint16 modifiers);

// One code per typed character: printable ASCII as itself, other characters
// as their code page 437 code of 128 or more; characters without one (and
// control characters) are dropped.
std::vector<std::string> KeyCodesForText(std::string_view utf8);

}  // namespace kelmor::desktop
