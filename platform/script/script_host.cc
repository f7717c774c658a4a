// Replaying an input script as the program's host.
#include "platform/script/script_host.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/cp437.h"
#include "platform/palette.h"
#include "platform/png_writer.h"
#include "platform/script/output_file.h"
#include "platform/script/quoting.h"

namespace kelmor::platform::script {
namespace {

// A wait longer than this (about 31 years) counts as this long.
constexpr double kLongestWaitMs = 1e12;

void WriteTextFile(const std::string& name, const std::string& text) {
  OutputFile(name).WriteAndClose(text);
}

}  // namespace

// The run-out is counted from the last event, or from 0 for an empty script. It reads the member
// because the parameter has been moved from by then, so events_ must be declared before run_out_.
ScriptHost::ScriptHost(std::vector<Event> events)
    : events_(std::move(events)),
      run_out_((events_.empty() ? 0 : events_.back().time) + kRunOut) {}

// The outputs are checked before a host exists, so a script refused by CheckOutputs has had none
// of its events applied.
std::variant<ScriptHost, ParseError> ScriptHost::FromFile(
    const std::filesystem::path& path) {
  ParseResult result = LoadScript(path);
  if (auto* error = std::get_if<ParseError>(&result)) return std::move(*error);
  auto& events = std::get<std::vector<Event>>(result);
  if (std::optional<ParseError> refused = CheckOutputs(events)) {
    return std::move(*refused);
  }
  return ScriptHost(std::move(events));
}

// Only the address is kept, so the source must outlive its use by this host.
void ScriptHost::Attach(const FrameSource& source) { source_ = &source; }

// The request sees the events due at the present clock and only then costs a tick: an event at
// time 0 shows in the very first request.
PointerState ScriptHost::ReadPointer() {
  Request();
  ++clock_;
  return pointer_;
}

std::string ScriptHost::PollKey() {
  Request();
  ++clock_;
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

double ScriptHost::Now() { return static_cast<double>(clock_) / kTicksPerMs; }

// The negated test also turns away NaN, and the cap bounds what llround gets. Events that fall due
// during the wait are applied at the next request, not here.
void ScriptHost::Wait(double ms) {
  if (!(ms > 0)) return;
  clock_ += std::llround(std::fmin(ms, kLongestWaitMs) * kTicksPerMs);
}

void ScriptHost::Request() {
  // Once the script is over, each further request throws again.
  if (over_) throw QuitRequested{};
  while (next_ < events_.size() && events_[next_].time <= clock_) {
    // The index moves on before the event is applied, so an event that throws is not applied a
    // second time.
    Apply(events_[next_++]);
  }
  // Tested after the loop, so a long wait that jumps past the run-out still has the remaining
  // events applied first.
  if (next_ == events_.size() && clock_ >= run_out_) {
    over_ = true;
    throw QuitRequested{};
  }
}

void ScriptHost::Apply(const Event& event) {
  const Action& action = event.action;
  if (auto* mouse = std::get_if<Mouse>(&action)) {
    pointer_.x = mouse->x;
    pointer_.y = mouse->y;
  } else if (auto* press = std::get_if<Press>(&action)) {
    // Buttons are a bit set: pressing 1 and then 2 gives 3, and releasing 1 leaves 2.
    pointer_.buttons |= press->buttons;
  } else if (auto* release = std::get_if<Release>(&action)) {
    pointer_.buttons &= ~release->buttons;
  } else if (auto* keys = std::get_if<Keys>(&action)) {
    keys_.insert(keys_.end(), keys->codes.begin(), keys->codes.end());
  } else if (std::holds_alternative<End>(action)) {
    over_ = true;
    throw QuitRequested{};
  } else {
    // Fetched outside the try, so that a missing source stays a std::logic_error instead of being
    // reported as an output failure.
    const Screen& screen = CurrentScreen(event);
    const auto* snap = std::get_if<Snap>(&action);
    const std::string& file =
        snap ? snap->file : std::get<TextDump>(action).file;
    try {
      if (snap) {
        WriteSnap(file, screen);
      } else {
        WriteTextFile(file, DumpText(screen));
      }
    } catch (const std::runtime_error& error) {
      throw ScriptOutputError("line " + std::to_string(event.line) + ": " +
                              error.what());
    }
  }
}

const Screen& ScriptHost::CurrentScreen(const Event& event) const {
  if (!source_) {
    throw std::logic_error("line " + std::to_string(event.line) +
                           ": no screen attached to the script host");
  }
  return source_->screen();
}

std::string DumpText(const Screen& screen) {
  std::string text;
  const int columns = screen.columns();
  for (int row = 0; row < kTextRowCount; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Rows are packed by the current mode's width: row 1 starts at cell 80 in text mode but at
      // cell 40 in graphics mode.
      const std::uint8_t code = screen.cells[row * columns + column];
      text += code == 0 ? std::string(" ") : EncodeUtf8(Cp437ToUnicode(code));
    }
    text += '\n';
  }
  return text;
}

void WriteSnap(const std::string& name, const Screen& screen) {
  OutputFile output(name);
  std::FILE* file = fdopen(output.fd(), "wb");
  if (!file) {
    throw std::runtime_error("cannot write " + Quoted(name) + ": " +
                             std::strerror(errno));
  }
  // The stream now owns the descriptor and fclose will close it, so the OutputFile must give it
  // up. This waits until fdopen has succeeded.
  output.Release();
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, Closer> owned(file);
  WriteIndexedPng(file, screen.pixel_width(), kScreenHeight, screen.pixels(),
                  DefaultPalette());
  // Closed by hand to learn whether the last buffered bytes were written; the deleter serves only
  // when the PNG writer throws.
  if (std::fclose(owned.release()) != 0) {
    throw std::runtime_error("cannot write " + Quoted(name) + ": " +
                             std::strerror(errno));
  }
}

}  // namespace kelmor::platform::script
