// Replaying an input script as the program's host.
#include "hosts/replay/script_host.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "hosts/replay/output_file.h"
#include "platform/cp437.h"
#include "platform/palette.h"
#include "platform/png_writer.h"

namespace kelmor::replay {

namespace {

// Plays an input script as the program's host, driven by the program's own requests. ReadPointer
// and PollKey first call Request, which applies the events the clock has reached to pointer_ and
// keys_ and writes the snap and text files, and then answer from that state. Events come from a
// vector or, read one ahead, from a ScriptFile. The run ends with QuitRequested, at an End event
// or once run_out_ is reached after the last event.
void WriteTextFile(storage::FileStore& files, const std::string& name,
                   const std::string& text) {
  WriteOutput(
      files, name,
      {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool IsOutput(const Event& event) {
  return std::holds_alternative<shared::Snap>(event.action) ||
         std::holds_alternative<shared::TextDump>(event.action);
}

}  // namespace

// run_out_ is worked out from events_, since the parameter has been moved from by then; events_
// must therefore stay declared before run_out_. An empty script runs for kRunOut from time 0.
ScriptHost::ScriptHost(std::vector<Event> events)
    : events_(std::move(events)),
      run_out_((events_.empty() ? 0 : events_.back().time) + kRunOut) {}

ScriptHost::ScriptHost(ScriptFile file, Ticks last_time)
    : file_(std::move(file)), run_out_(last_time + kRunOut) {}

std::variant<ScriptHost, ParseError> ScriptHost::FromFile(
    const std::filesystem::path& path) {
  std::variant<ScriptFile, ParseError> opened = ScriptFile::Open(path);
  if (auto* error = std::get_if<ParseError>(&opened)) return std::move(*error);
  ScriptFile& file = std::get<ScriptFile>(opened);
  Ticks last_time = 0;
  // This first pass over the whole file finds malformed lines and refused outputs before anything
  // plays. It also finds the last event's time, which run_out_ needs and which reading one event
  // ahead could not tell.
  while (std::optional<Event> event = file.Next()) {
    if (std::optional<ParseError> refused = CheckOutput(*event)) {
      return std::move(*refused);
    }
    last_time = event->time;
  }
  if (file.error()) return *file.error();
  file.Rewind();
  return ScriptHost(std::move(file), last_time);
}

void ScriptHost::Attach(const platform::FrameSource& source) {
  source_ = &source;
}

platform::PointerState ScriptHost::ReadPointer() {
  Request(false);
  clock_.Answered();
  return pointer_;
}

std::string ScriptHost::PollKey() {
  Request(true);
  clock_.Answered();
  return shared::TakeKey(keys_);
}

double ScriptHost::Now() { return clock_.ms(); }

void ScriptHost::Wait(double ms) { clock_.Waited(ms); }

void ScriptHost::Request(bool key_poll) {
  // Most requests come between two events.
  if (clock_.ticks() < quiet_until_) return;
  // With events at 40, 90 and 250 and the clock at 100, the first two are applied and quiet_until_
  // becomes 250, so requests before then return at once. It is 0 meanwhile so that an output still
  // waiting for its frame is tried again at the next request.
  quiet_until_ = 0;
  if (over_) throw platform::QuitRequested{};
  const Event* event = Peek();
  for (; event && event->time <= clock_.ticks(); event = Peek()) {
    // The events behind a waiting output wait with it, so that it shows nothing caused by later
    // lines.
    if (IsOutput(*event) && !FrameReady(*event, key_poll)) return;
    // The event may live in ahead_, which Advance empties, so Apply has to come first.
    Apply(*event);
    Advance();
  }
  if (!event && clock_.ticks() >= run_out_) {
    over_ = true;
    throw platform::QuitRequested{};
  }
  quiet_until_ = event ? event->time : run_out_;
}

const Event* ScriptHost::Peek() {
  if (!file_) return next_ < events_.size() ? &events_[next_] : nullptr;
  if (!ahead_) {
    ahead_ = file_->Next();
    if (!ahead_ && file_->error()) throw ScriptReadError(*file_->error());
  }
  return ahead_ ? &*ahead_ : nullptr;
}

void ScriptHost::Advance() {
  if (file_) {
    ahead_.reset();
  } else {
    ++next_;
  }
}

// A key wait shows the screen as it stands: the program waits for a key only
// once its picture is drawn. So does a frame that stays unfinished for as
// long as a run goes on after its last event, so that nothing waits forever.
bool ScriptHost::FrameReady(const Event& output, bool key_poll) const {
  // Without a source the output counts as ready, so that CurrentScreen throws at once instead of
  // the output waiting out kRunOut.
  return key_poll || !source_ || source_->frame_complete() ||
         clock_.ticks() >= output.time + kRunOut;
}

void ScriptHost::Apply(const Event& event) {
  const shared::Action& action = event.action;
  if (auto* mouse = std::get_if<shared::Mouse>(&action)) {
    pointer_.x = mouse->x;
    pointer_.y = mouse->y;
  } else if (auto* press = std::get_if<shared::Press>(&action)) {
    // Buttons are bits: with 1 held, pressing 2 gives 3, and releasing 1 then leaves 2.
    pointer_.buttons |= press->buttons;
  } else if (auto* release = std::get_if<shared::Release>(&action)) {
    pointer_.buttons &= ~release->buttons;
  } else if (auto* keys = std::get_if<shared::Keys>(&action)) {
    keys_.insert(keys_.end(), keys->codes.begin(), keys->codes.end());
  } else if (std::holds_alternative<shared::End>(action)) {
    over_ = true;
    throw platform::QuitRequested{};
  } else {
    // Only snap and text are left here; a new kind of action needs its own branch above, or
    // std::get below throws.
    const platform::Screen& screen = CurrentScreen(event);
    const auto* snap = std::get_if<shared::Snap>(&action);
    const std::string& file =
        snap ? snap->file : std::get<shared::TextDump>(action).file;
    try {
      if (snap) {
        WriteSnap(files_, file, screen);
      } else {
        WriteTextFile(files_, file, DumpText(screen));
      }
    } catch (const std::runtime_error& error) {
      throw ScriptOutputError("line " + std::to_string(event.line) + ": " +
                              error.what());
    }
  }
}

const platform::Screen& ScriptHost::CurrentScreen(const Event& event) const {
  if (!source_) {
    throw std::logic_error("line " + std::to_string(event.line) +
                           ": no screen attached to the script host");
  }
  return source_->screen();
}

std::string DumpText(const platform::Screen& screen) {
  std::string text;
  const int columns = screen.columns();
  for (int row = 0; row < platform::kTextRowCount; ++row) {
    for (int column = 0; column < columns; ++column) {
      // Cells lie row by row: with 80 columns, row 2 and column 5 is cell 165.
      const std::uint8_t code = screen.cells[row * columns + column];
      text += code == 0 ? std::string(" ")
                        : platform::EncodeUtf8(platform::Cp437ToUnicode(code));
    }
    text += '\n';
  }
  return text;
}

// The height is the same for both widths, so the pixel shape follows the width: in a 4:3 picture
// 200 rows high, a pixel is 5:6 at 320 across and 5:12 at 640.
void WriteSnap(storage::FileStore& files, const std::string& name,
               const platform::Screen& screen) {
  WriteOutput(files, name,
              platform::EncodeIndexedPng(
                  screen.pixel_width(), platform::kScreenHeight,
                  screen.pixels(), platform::DefaultPalette(),
                  platform::FourByThreeAspect(screen.pixel_width())));
}

}  // namespace kelmor::replay
