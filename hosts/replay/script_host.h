// The host behind `kelmor --replay`: pointer, keys and clock from an input
// script, snapshots and text dumps of the screen written where it says.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "hosts/replay/script_file.h"
#include "hosts/shared/clock.h"
#include "hosts/shared/script.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "storage/file_store.h"

namespace kelmor::replay {

using shared::Event;
using shared::kTicksPerMs;
using shared::ParseError;
using shared::Ticks;

// Thrown from a request when a `snap` or `text` file cannot be written; the
// message names the script line and the file.
class ScriptOutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Thrown from a request when the script's file, read as the run goes on,
// turns out malformed or unreadable there (it changed after it was checked).
class ScriptReadError : public std::runtime_error {
 public:
  explicit ScriptReadError(ParseError error)
      : std::runtime_error(error.message), error_(std::move(error)) {}
  const ParseError& error() const { return error_; }

 private:
  ParseError error_;
};

// The run ends this long after the last event when the script has no `end`.
inline constexpr Ticks kRunOut = 1000 * kTicksPerMs;

class ScriptHost : public platform::Host {
 public:
  explicit ScriptHost(std::vector<Event> events);
  // Plays `file` as it reads it; it has been read through once, and its
  // last event is at `last_time`.
  ScriptHost(ScriptFile file, Ticks last_time);

  // The host for the script in `path`, or why the script is refused (see
  // ScriptFile::Open): a malformed line, or an output that may not be
  // written (OutputProblem). The whole script is checked first, then read
  // again as it plays, so that memory does not grow with its length.
  static std::variant<ScriptHost, ParseError> FromFile(
      const std::filesystem::path& path);

  void Attach(const platform::FrameSource& source) override;
  // A request is answered at the clock's reading, after every event due by
  // then has taken effect; the clock then moves on by 0.01 ms. A `snap` or
  // `text` waits for the first request at which the frame is complete (a key
  // poll, or 1,000 ms without a complete frame: the screen as it stands),
  // and the events after it wait with it.
  // Throws QuitRequested at `end` or once the run is over, and on every
  // request after that.
  platform::PointerState ReadPointer() override;
  std::string PollKey() override;
  double Now() override;
  // Moves the clock on by `ms`, rounded to 0.01 ms (negative counts as 0).
  void Wait(double ms) override;
  void Present() override {}

  Ticks clock() const { return clock_.ticks(); }

 private:
  void Request(bool key_poll);
  // The next event not yet applied, or null when there is none left.
  const Event* Peek();
  void Advance();
  bool FrameReady(const Event& output, bool key_poll) const;
  void Apply(const Event& event);
  const platform::Screen& CurrentScreen(const Event& event) const;

  std::vector<Event> events_;
  std::size_t next_ = 0;
  std::optional<ScriptFile> file_;  // read as the run goes, or none
  std::optional<Event> ahead_;      // the file's next event
  shared::RequestClock clock_;
  // Requests before this reading of the clock have nothing to do: the next
  // event's time, or the end of the run once none is left (0 while an output
  // waits for its frame, and after the run is over).
  Ticks quiet_until_ = 0;
  Ticks run_out_ = 0;
  bool over_ = false;
  platform::PointerState pointer_;
  std::deque<std::string> keys_;
  const platform::FrameSource* source_ = nullptr;
  storage::QuietFileStore files_;
};

// The characters last written to each cell of the current grid: one line per
// row (40 or 80 columns), a space for a cell never written, UTF-8.
std::string DumpText(const platform::Screen& screen);

// Writes the screen's pixels as an indexed PNG with the display palette to
// the output file `name` (see WriteOutput).
void WriteSnap(storage::FileStore& files, const std::string& name,
               const platform::Screen& screen);

}  // namespace kelmor::replay
