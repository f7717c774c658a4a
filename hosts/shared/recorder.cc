// Session recording in the input script format.
#include "hosts/shared/recorder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "hosts/shared/script.h"
#include "hosts/shared/script_keys.h"

namespace kelmor::shared {
namespace {

// Turns pointer changes, keys, snaps and the end of a session into script lines. Each goes through
// Line, which puts the time in front and hands the finished text to the sink, until End closes the
// recording.
struct ButtonName {
  int bit;
  std::string_view name;
};
constexpr std::array kButtons = {ButtonName{1, "left"}, ButtonName{2, "right"},
                                 ButtonName{4, "middle"}};

}  // namespace

void Recorder::Line(shared::Ticks time, std::string_view verb,
                    std::string_view args) {
  if (ended_) return;
  // Times never run backwards in the output: after a line at tick 500, one given 480 is written at
  // 500.
  last_ = std::max(last_, time);
  std::string line = shared::FormatTicks(last_);
  line += ' ';
  line += verb;
  if (!args.empty()) {
    line += ' ';
    line += args;
  }
  line += '\n';
  sink_(line);
}

void Recorder::Pointer(shared::Ticks time, const platform::PointerState& before,
                       const platform::PointerState& after) {
  // The move comes before the buttons, so a press replays at its new position: (0, 0) to (10, 20)
  // with the left button down gives `mouse 10 20`, then `press left`.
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

void Recorder::Key(shared::Ticks time, std::string_view code) {
  // A key code without a script name leaves no line.
  if (std::optional<std::string> name = shared::ScriptNameForKeyCode(code)) {
    Line(time, "key", *name);
  }
}

void Recorder::Snap(shared::Ticks time, std::string_view file) {
  Line(time, "snap", file);
}

void Recorder::End(shared::Ticks time) {
  Line(time, "end", "");
  // Set only after the line is written, because Line drops everything once this is true.
  ended_ = true;
}

}  // namespace kelmor::shared
