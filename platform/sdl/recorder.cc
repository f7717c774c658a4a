// Session recording in the input script format.
#include "platform/sdl/recorder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/replay/script.h"
#include "platform/replay/script_keys.h"

namespace kelmor::platform::sdl {
namespace {

// Writes session events as script lines to a stream owned by the caller. Pointer, Key, Snap and
// End all go through Line, which stamps the time and drops whatever comes after End.
struct ButtonName {
  int bit;
  std::string_view name;
};
constexpr std::array kButtons = {ButtonName{1, "left"}, ButtonName{2, "right"},
                                 ButtonName{4, "middle"}};

}  // namespace

void Recorder::Line(replay::Ticks time, std::string_view verb,
                    std::string_view args) {
  if (ended_) return;
  // Times never run backwards: an event at 90 after one at 100 is written as 100.
  last_ = std::max(last_, time);
  out_ << replay::FormatTicks(last_) << ' ' << verb;
  if (!args.empty()) out_ << ' ' << args;
  out_ << '\n';
}

void Recorder::Pointer(replay::Ticks time, const PointerState& before,
                       const PointerState& after) {
  // The move comes before the buttons, so that on replay a press lands at the new position.
  if (after.x != before.x || after.y != before.y) {
    Line(time, "mouse",
         std::to_string(after.x) + ' ' + std::to_string(after.y));
  }
  for (const ButtonName& button : kButtons) {
    const bool was_down = before.buttons & button.bit;
    const bool is_down = after.buttons & button.bit;
    if (was_down != is_down) {
      Line(time, is_down ? "press" : "release", button.name);
    }
  }
}

void Recorder::Key(replay::Ticks time, std::string_view code) {
  // A code with no script name leaves no line.
  if (std::optional<std::string> name = replay::ScriptNameForKeyCode(code)) {
    Line(time, "key", *name);
  }
}

void Recorder::Snap(replay::Ticks time, std::string_view file) {
  Line(time, "snap", file);
}

void Recorder::End(replay::Ticks time) {
  Line(time, "end", "");
  // Set after the `end` line, which Line would otherwise drop.
  ended_ = true;
  out_.flush();
}

}  // namespace kelmor::platform::sdl
