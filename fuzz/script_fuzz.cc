// Input scripts from any bytes: a refused script's message holds no control
// character and no invalid UTF-8 (it goes to a terminal), and an accepted
// one survives the recorder's round trip: recorded and parsed again, it
// gives the same pointer moves, button changes, keys, snapshots and end.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hosts/shared/recorder.h"
#include "hosts/shared/script.h"
#include "hosts/shared/script_keys.h"

namespace kelmor::fuzz {
namespace {

using namespace shared;

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

bool SafeForATerminal(std::string_view text) {
  while (!text.empty()) {
    std::optional<char32_t> c = TakeUtf8(text);
    if (!c || *c < 0x20 || (*c >= 0x7F && *c <= 0x9F)) return false;
  }
  return true;
}

// One change the script makes, as the program sees it.
struct Change {
  Ticks time = 0;
  std::string what;
  friend bool operator==(const Change&, const Change&) = default;
};

constexpr int kButtonBits[] = {kLeftBit, kRightBit, kMiddleBit};

// The pointer after `action`.
platform::PointerState Moved(platform::PointerState pointer,
                             const Action& action) {
  if (auto* mouse = std::get_if<Mouse>(&action)) {
    pointer.x = mouse->x, pointer.y = mouse->y;
  } else if (auto* press = std::get_if<Press>(&action)) {
    pointer.buttons |= press->buttons;
  } else if (auto* release = std::get_if<Release>(&action)) {
    pointer.buttons &= ~release->buttons;
  }
  return pointer;
}

// What the events do, up to `end`; text dumps are left out (the recorder
// writes none).
std::vector<Change> Changes(const std::vector<Event>& events) {
  std::vector<Change> changes;
  platform::PointerState pointer;
  for (const Event& event : events) {
    const Action& action = event.action;
    const platform::PointerState next = Moved(pointer, action);
    if (auto* keys = std::get_if<Keys>(&action)) {
      for (const std::string& code : keys->codes) {
        changes.push_back({event.time, "key " + code});
      }
    } else if (auto* snap = std::get_if<Snap>(&action)) {
      changes.push_back({event.time, "snap " + snap->file});
    } else if (std::holds_alternative<End>(action)) {
      changes.push_back({event.time, "end"});
      break;
    }
    if (next.x != pointer.x || next.y != pointer.y) {
      changes.push_back({event.time, "mouse " + std::to_string(next.x) + " " +
                                         std::to_string(next.y)});
    }
    for (int bit : kButtonBits) {
      if ((next.buttons & bit) != (pointer.buttons & bit)) {
        changes.push_back(
            {event.time, (next.buttons & bit ? "press " : "release ") +
                             std::to_string(bit)});
      }
    }
    pointer = next;
  }
  return changes;
}

// The events as the desktop's recorder writes them.
std::string Recorded(const std::vector<Event>& events) {
  std::string out;
  shared::Recorder recorder([&](std::string_view text) { out += text; });
  platform::PointerState pointer;
  for (const Event& event : events) {
    const Ticks time = event.time;
    const Action& action = event.action;
    const platform::PointerState next = Moved(pointer, action);
    if (auto* keys = std::get_if<Keys>(&action)) {
      for (const std::string& code : keys->codes) recorder.Key(time, code);
    } else if (auto* snap = std::get_if<Snap>(&action)) {
      recorder.Snap(time, snap->file);
    } else if (std::holds_alternative<End>(action)) {
      recorder.End(time);
      break;
    }
    recorder.Pointer(time, pointer, next);
    pointer = next;
  }
  return out;
}

}  // namespace
}  // namespace kelmor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kelmor::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ParseResult parsed = ParseScript(text);
  if (auto* error = std::get_if<ParseError>(&parsed)) {
    Require(SafeForATerminal(error->message));
    return 0;
  }
  const auto& events = std::get<std::vector<Event>>(parsed);
  // The recorder writes only snapshot names of its own making; a name with a
  // control character (one ending in CR, say) has no line that keeps it.
  for (const Event& event : events) {
    if (auto* snap = std::get_if<Snap>(&event.action)) {
      for (char c : snap->file) {
        if (static_cast<unsigned char>(c) < 0x20) return 0;
      }
    }
  }
  const std::string recorded = Recorded(events);
  ParseResult again = ParseScript(recorded);
  Require(std::holds_alternative<std::vector<Event>>(again));
  Require(Changes(std::get<std::vector<Event>>(again)) == Changes(events));
  return 0;
}
