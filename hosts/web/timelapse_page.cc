// Replaying a script into the page's time-lapse.
#include "hosts/web/timelapse_page.h"

#include <emscripten/emscripten.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "app/startup.h"
#include "hosts/replay/script_host.h"
#include "hosts/shared/timelapse_frames.h"
#include "hosts/shared/timelapse_host.h"
#include "hosts/web/page_calls.h"
#include "platform/palette.h"

namespace kelmor::web {
namespace {

// Answers a time-lapse request by running the program anew on a recorded script and handing its
// frames to the page. ServeTimelapseRequest loads the script, enters an empty scratch directory,
// replays and goes back. Replay stacks the hosts: the script host gives the input, the time-lapse
// host sits between it and the frame selector, and TurnTaking on the outside lets the browser run
// now and then.
constexpr const char* kDataDirectory = "/data";
constexpr const char* kScratchDirectory = "/timelapse";
// The browser gets its turn this often while the replay runs.
constexpr double kTurnMs = 100;
// The page's clock is read only once in this many requests, which keeps the count cheap.
constexpr int kRequestsBetweenLooks = 4096;

// Passes everything on, and now and then tells the page how far the session
// has come and lets the browser show it.
class TurnTaking final : public platform::Host {
 public:
  TurnTaking(platform::Host& inner, double total_ms)
      : inner_(inner), total_ms_(total_ms), last_turn_(emscripten_get_now()) {}

  void Attach(const platform::FrameSource& source) override {
    inner_.Attach(source);
  }
  platform::PointerState ReadPointer() override {
    Turn();
    return inner_.ReadPointer();
  }
  std::string PollKey() override {
    Turn();
    return inner_.PollKey();
  }
  double Now() override { return inner_.Now(); }
  void Wait(double ms) override { inner_.Wait(ms); }
  void Present() override { inner_.Present(); }

 private:
  void Turn() {
    if (++requests_ < kRequestsBetweenLooks) return;
    requests_ = 0;
    // If 4096 requests take 30 ms, the looks at 30, 60 and 90 ms pass and the one at 120 ms
    // yields.
    if (emscripten_get_now() - last_turn_ < kTurnMs) return;
    // Sent before the wait so that the browser can paint it; the time is the session's, not the
    // page's.
    kelmor_timelapse_progress(inner_.Now(), total_ms_);
    kelmor_wait_frame();
    last_turn_ = emscripten_get_now();
  }

  platform::Host& inner_;
  double total_ms_;
  double last_turn_;
  int requests_ = 0;
};

// An empty directory to replay in, as `kelmor --replay` is run in one.
bool FreshScratchDirectory() {
  std::error_code error;
  std::filesystem::remove_all(kScratchDirectory, error);
  // False also when the directory already exists, so one that could not be removed counts as a
  // failure.
  return std::filesystem::create_directories(kScratchDirectory, error);
}

void Replay(std::vector<shared::Event> events) {
  // Read before the events are moved into the script host; an empty script still has the run-out
  // as its length.
  const shared::Ticks last = events.empty() ? 0 : events.back().time;
  const double total_ms =
      static_cast<double>(last + replay::kRunOut) / shared::kTicksPerMs;
  const shared::TimelapseLook look =
      shared::LookFor(1, 1, kTimelapseFourByThree);
  kelmor_timelapse_begin(look.width(), look.height(),
                         platform::DefaultPalette().data());
  shared::FrameSelector frames(look, [](const shared::TimelapseFrame& frame) {
    kelmor_timelapse_frame(frame.left, frame.top, frame.width, frame.height,
                           frame.pixels.data(), frame.delay);
  });
  replay::ScriptHost script(std::move(events));
  shared::TimelapseHost lapse(script, frames);
  TurnTaking host(lapse, total_ms);
  app::RunProgram(host, {kDataDirectory});
  // Called before the caller ends the GIF, so frames sent from here still belong to it.
  frames.Finish();
}

}  // namespace

bool ServeTimelapseRequest(const std::string& request) {
  constexpr std::string_view kVerb = "timelapse ";
  if (!request.starts_with(kVerb)) return false;
  const std::string path = request.substr(kVerb.size());
  // Loaded before the directory changes, so a relative path keeps its meaning.
  shared::ParseResult parsed = shared::LoadScript(path);
  if (auto* error = std::get_if<shared::ParseError>(&parsed)) {
    kelmor_timelapse_failed(shared::DescribeParseError(path, *error).c_str());
    // True means the request was a time-lapse one, even if it failed.
    return true;
  }
  const std::filesystem::path back = std::filesystem::current_path();
  if (!FreshScratchDirectory() || chdir(kScratchDirectory) != 0) {
    kelmor_timelapse_failed("No time-lapse: no scratch directory.");
    return true;
  }
  try {
    Replay(std::move(std::get<std::vector<shared::Event>>(parsed)));
    kelmor_timelapse_end();
  } catch (const std::exception& error) {
    kelmor_timelapse_failed(error.what());
  }
  // Reached after success and after a caught failure, so the program that served the request finds
  // its directory again.
  chdir(back.c_str());
  return true;
}

}  // namespace kelmor::web
