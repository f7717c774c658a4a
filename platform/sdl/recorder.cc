// Session recording in the input script format.
#include "platform/sdl/recorder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/replay/script.h"
#include "platform/replay/script_keys.h"

namespace kelmor::platform::sdl {
namespace {

struct ButtonName {
  int bit;
  std::string_view name;
};
constexpr std::array kButtons = {ButtonName{1, "left"}, ButtonName{2, "right"},
                                 ButtonName{4, "middle"}};

}  // namespace

void Recorder::Line(double ms, std::string_view verb, std::string_view args) {
  if (ended_) return;
  const auto ticks = static_cast<long long>(std::llround(ms * 100));
  last_ticks_ = std::max(last_ticks_, ticks);
  out_ << replay::FormatTicks(last_ticks_) << ' ' << verb;
  if (!args.empty()) out_ << ' ' << args;
  out_ << '\n';
}

void Recorder::Pointer(double ms, const PointerState& before,
                       const PointerState& after) {
  if (after.x != before.x || after.y != before.y) {
    Line(ms, "mouse", std::to_string(after.x) + ' ' + std::to_string(after.y));
  }
  for (const ButtonName& button : kButtons) {
    const bool was_down = before.buttons & button.bit;
    const bool is_down = after.buttons & button.bit;
    if (was_down != is_down) {
      Line(ms, is_down ? "press" : "release", button.name);
    }
  }
}

void Recorder::Key(double ms, std::string_view code) {
  if (std::optional<std::string> name = replay::ScriptNameForKeyCode(code)) {
    Line(ms, "key", *name);
  }
}

void Recorder::Snap(double ms, std::string_view file) {
  Line(ms, "snap", file);
}

void Recorder::End(double ms) {
  Line(ms, "end", "");
  ended_ = true;
  out_.flush();
}

}  // namespace kelmor::platform::sdl
