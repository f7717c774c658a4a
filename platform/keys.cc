// Key names and codes.
#include "platform/keys.h"

#include <array>

namespace kelmor::platform {
namespace {

// Translates key names to poll codes and back by searching one shared table in either direction; a
// printable character that is not in the table stands for itself. The two functions stay inverses
// as long as no name and no code occurs twice in the table.
struct NamedKey {
  std::string_view name;
  std::string_view code;
};

using namespace std::string_view_literals;

// Extended codes need the sv suffix: a plain literal is measured up to its first character 0, so
// the code for Up would become an empty view instead of two characters.
constexpr std::array kNamedKeys = {
    NamedKey{"Enter", "\r"},     NamedKey{"Escape", "\x1b"},
    NamedKey{"Backspace", "\b"}, NamedKey{"Tab", "\t"},
    NamedKey{"Space", " "},      NamedKey{"Up", "\0H"sv},
    NamedKey{"Down", "\0P"sv},   NamedKey{"Left", "\0K"sv},
    NamedKey{"Right", "\0M"sv},  NamedKey{"Home", "\0G"sv},
    NamedKey{"End", "\0O"sv},    NamedKey{"PgUp", "\0I"sv},
    NamedKey{"PgDn", "\0Q"sv},   NamedKey{"Ins", "\0R"sv},
    NamedKey{"Del", "\0S"sv},    NamedKey{"F1", "\0;"sv},
    NamedKey{"F2", "\0<"sv},     NamedKey{"F3", "\0="sv},
    NamedKey{"F4", "\0>"sv},     NamedKey{"F5", "\0?"sv},
    NamedKey{"F6", "\0@"sv},     NamedKey{"F7", "\0A"sv},
    NamedKey{"F8", "\0B"sv},     NamedKey{"F9", "\0C"sv},
    NamedKey{"F10", "\0D"sv},    NamedKey{"F11", "\0\x85"sv},
    NamedKey{"F12", "\0\x86"sv},
};

// Leaves out space, which has a table name, and bytes from 0x80 up, whether char is signed
// (negative) or not.
bool Printable(char c) { return c > ' ' && c < 0x7f; }

}  // namespace

std::optional<std::string> KeyCodeForName(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) return std::string(key.code);
  }
  // Reached only when no table name matched, and matching is case-sensitive: "a" gives "a", while
  // "enter" gives nullopt.
  if (name.size() == 1 && Printable(name[0])) return std::string(name);
  return std::nullopt;
}

std::optional<std::string> KeyNameForCode(std::string_view code) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.code == code) return std::string(key.name);
  }
  if (code.size() == 1 && Printable(code[0])) return std::string(code);
  return std::nullopt;
}

}  // namespace kelmor::platform
