// The desktop host: the pointer, keys, clock and frames of a real window.
#include "platform/sdl/desktop_host.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "platform/sdl/frame.h"
#include "platform/sdl/key_mapping.h"
#include "platform/sdl/pointer_tracker.h"
#include "platform/sdl/presenter.h"
#include "platform/sdl/recorder.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/window.h"
#include "platform/view/view_mapping.h"

namespace kelmor::platform::sdl {
namespace {

// Window events are fetched at most this often while the program polls.
constexpr double kPumpInterval = 2;
// After this long without input, with the last frame out, a status request
// or key poll may sleep until the next window event.
constexpr double kIdleAfter = 200;
// In milliseconds. When it runs out the request is answered even without an event, so the program
// keeps getting control.
constexpr int kIdleSleep = 50;

// The recording's file, created before the window opens; closed when there
// is none to write.
std::ofstream OpenRecording(const std::optional<std::filesystem::path>& path) {
  std::ofstream file;
  if (!path) return file;
  file.open(*path);
  if (!file) {
    throw std::runtime_error("cannot create the recording " + path->string() +
                             ": " + std::strerror(errno));
  }
  return file;
}

// The bit that stands for a button in PointerState::buttons. Other buttons give 0, which Handle
// takes as no button change, though the pointer still moves to the place of the click.
int ButtonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

// Input enters through Handle, which fills the pointer tracker and the key queue; the program
// takes it out with ReadPointer and PollKey. There is no thread of its own: events are fetched and
// frames shown only inside the program's calls to Service, Wait and Present.
class DesktopHost final : public Host {
 public:
  explicit DesktopHost(const DesktopOptions& options);
  ~DesktopHost() override;

  void Attach(const FrameSource& source) override { source_ = &source; }
  PointerState ReadPointer() override;
  std::string PollKey() override;
  double Now() override;
  void Wait(double ms) override;
  void Present() override;

 private:
  void Service(bool key_poll);
  void Pump();
  void ThrowIfQuit();
  void Handle(const SDL_Event& event);
  void HandleWindow(const SDL_WindowEvent& event);
  void HandleKey(const SDL_KeyboardEvent& event);
  view::DriverPoint Map(int x, int y) const {
    return view::WindowToDriver(x, y, view_);
  }
  void PushKey(const std::string& code);
  std::optional<CursorSpot> Cursor() const;
  bool FrameOutstanding() const;
  void Show();
  void TakeScreenshot();

  bool four_by_three_;
  std::chrono::steady_clock::time_point start_;
  // The order of these members matters. The recording is opened before the window, so a bad path
  // fails with no window shown, and the presenter and recorder are destroyed before the window and
  // file they were given.
  std::ofstream record_file_;
  Window window_;
  Presenter presenter_;
  std::optional<Recorder> recorder_;
  const FrameSource* source_ = nullptr;
  double frame_interval_;
  view::ViewRect view_;  // the picture's place in window coordinates
  PointerTracker pointer_{{view::kDriverWidth / 2, view::kDriverHeight / 2, 0}};
  std::deque<std::string> keys_;
  // These times are milliseconds on the clock of Now(). Zero makes the first pump and the first
  // frame due at once.
  double next_pump_ = 0;
  double next_frame_ = 0;
  double last_input_ = 0;
  // A quit is noted here when its event is handled and thrown later by ThrowIfQuit, once only.
  bool quit_pending_ = false;
  bool quit_thrown_ = false;
};

DesktopHost::DesktopHost(const DesktopOptions& options)
    : four_by_three_(!options.square_pixels),
      start_(std::chrono::steady_clock::now()),
      record_file_(OpenRecording(options.record)),
      window_(options),
      presenter_(window_.renderer(), four_by_three_),
      frame_interval_(window_.RefreshInterval()) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.window(), &width, &height);
  view_ = view::FitPicture(width, height, four_by_three_);
  if (record_file_.is_open()) {
    recorder_.emplace(record_file_);
    // The opening entry goes from a place off the screen to the centre, so the starting position
    // is itself written as a change.
    recorder_->Pointer(0, PointerState{-1, -1, 0}, pointer_.state());
    // The listener holds `this`, so the host must stay at one address; MakeDesktopHost keeps it on
    // the heap.
    pointer_.set_listener([this](double ms, const PointerState& before,
                                 const PointerState& after) {
      recorder_->Pointer(ms, before, after);
    });
  }
}

// The file is still open here, since members are destroyed only after this body has run.
DesktopHost::~DesktopHost() {
  if (recorder_) recorder_->End(Now());
}

double DesktopHost::Now() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now() - start_)
      .count();
}

PointerState DesktopHost::ReadPointer() {
  Service(false);
  return pointer_.state();
}

std::string DesktopHost::PollKey() {
  Service(true);
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

// Fetches window events now and then, puts out a due frame, and sleeps on
// the window when nothing has happened for a while. A key poll shows the
// screen even with the cursor hidden: the program waits for a key only once
// its picture is drawn.
void DesktopHost::Service(bool key_poll) {
  const double now = Now();
  if (now >= next_pump_) {
    next_pump_ = now + kPumpInterval;
    Pump();
  }
  // A held-back pointer state has to move on with time even when no new event arrives.
  if (pointer_.holding()) pointer_.Update(now);
  // This limits the sleep below as well as the drawing: both are considered at most once per frame
  // interval.
  if (now < next_frame_ || !source_) return;
  if (!key_poll && !source_->frame_complete()) return;
  next_frame_ = now + frame_interval_;
  if (FrameOutstanding()) {
    // A request that shows a frame does not sleep as well; idling waits until the window is up to
    // date.
    Show();
  } else if (now - last_input_ >= kIdleAfter && pointer_.state().buttons == 0 &&
             !pointer_.holding() && keys_.empty()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, kIdleSleep)) {
      // The wait has taken this event off SDL's queue, so it must be handled here or be lost. Pump
      // then fetches the others and throws if one of them was a quit.
      Handle(event);
      Pump();
    }
    next_pump_ = Now() + kPumpInterval;
  }
}

// Keeps the window alive while the program waits. Pump runs before the time is checked, so a wait
// of 0 or less still fetches events once, and a quit cuts a long wait short.
void DesktopHost::Wait(double ms) {
  const double end = Now() + ms;
  for (;;) {
    Pump();
    const double now = Now();
    if (pointer_.holding()) pointer_.Update(now);
    if (source_ && now >= next_frame_ && source_->frame_complete()) {
      next_frame_ = now + frame_interval_;
      if (FrameOutstanding()) Show();
    }
    // No slice is longer than a frame, so due frames go out during the wait. With a 16.7 ms
    // interval SDL is asked for 16 ms, and the next round makes up the rest.
    const double slice = std::min(end - now, frame_interval_);
    if (slice <= 0) return;
    SDL_Event event;
    // As an int such a slice would be 0, and SDL would return at once and leave the loop spinning
    // until the end.
    if (slice < 1) {
      std::this_thread::sleep_for(
          std::chrono::duration<double, std::milli>(slice));
    } else if (SDL_WaitEventTimeout(&event, static_cast<int>(slice))) {
      Handle(event);
    }
  }
}

// Shows the screen without asking whether the frame is complete or has changed, then starts a new
// frame interval.
void DesktopHost::Present() {
  Pump();
  if (source_) Show();
  next_frame_ = Now() + frame_interval_;
}

void DesktopHost::Pump() {
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT,
                        SDL_LASTEVENT) > 0) {
    Handle(event);
  }
  // Flushed at each pump, and before a quit is thrown, so that the recording on disk is nearly up
  // to date if the program ends abruptly.
  if (recorder_) record_file_.flush();
  ThrowIfQuit();
}

void DesktopHost::ThrowIfQuit() {
  // After the one throw, later calls work as usual, which lets the program use the host while it
  // winds down.
  if (quit_pending_ && !quit_thrown_) {
    quit_thrown_ = true;
    throw QuitRequested{};
  }
}

void DesktopHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Only noted, not thrown, so that Pump can handle the rest of the queue first.
      quit_pending_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(event.window);
      break;
    case SDL_MOUSEMOTION: {
      last_input_ = Now();
      const view::DriverPoint point = Map(event.motion.x, event.motion.y);
      pointer_.Move(point.x, point.y, last_input_);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      last_input_ = Now();
      const view::DriverPoint point = Map(event.button.x, event.button.y);
      // The pointer is moved before the button changes, so that the press or release belongs to
      // the place where it happened.
      pointer_.Move(point.x, point.y, last_input_);
      if (const int bit = ButtonBit(event.button.button)) {
        pointer_.Button(bit, event.type == SDL_MOUSEBUTTONDOWN, last_input_);
      }
      break;
    }
    case SDL_KEYDOWN:
      HandleKey(event.key);
      break;
    case SDL_TEXTINPUT:
      last_input_ = Now();
      // One text event may carry several characters, and each resulting code is queued as its own
      // key.
      for (const std::string& code : KeyCodesForText(event.text.text)) {
        PushKey(code);
      }
      break;
    default:
      break;
  }
}

void DesktopHost::HandleWindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      quit_pending_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // For this event data1 and data2 are the new width and height. The view must follow them, or
      // clicks would map to the wrong place in the picture.
      view_ = view::FitPicture(event.data1, event.data2, four_by_three_);
      [[fallthrough]];
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      presenter_.Invalidate();
      // Makes a frame due at the next request instead of after the rest of the interval.
      next_frame_ = 0;
      break;
    default:
      break;
  }
}

void DesktopHost::HandleKey(const SDL_KeyboardEvent& event) {
  last_input_ = Now();
  const SDL_Keycode key = event.keysym.sym;
  const Uint16 modifiers = event.keysym.mod;
  // Keys meant for the host return here and never reach the program's queue. Their auto-repeats
  // are swallowed, so holding the key acts once.
  switch (HostKeyFor(key, modifiers)) {
    case HostKey::kToggleFullscreen:
      if (!event.repeat) window_.ToggleFullscreen();
      return;
    case HostKey::kScreenshot:
      if (!event.repeat) TakeScreenshot();
      return;
    case HostKey::kNone:
      break;
  }
  if (std::optional<std::string> code = KeyCodeForKey(key, modifiers)) {
    PushKey(*code);
  }
}

void DesktopHost::PushKey(const std::string& code) {
  keys_.push_back(code);
  // Recorded with the time the key arrived, which may be well before the program polls it.
  if (recorder_) recorder_->Key(Now(), code);
}

// Reads source_ unchecked, as do FrameOutstanding and Show: callers test it first.
std::optional<CursorSpot> DesktopHost::Cursor() const {
  if (!source_->cursor_shown()) return std::nullopt;
  return CursorSpotFor(pointer_.state());
}

bool DesktopHost::FrameOutstanding() const {
  return presenter_.Outstanding(source_->screen(), Cursor());
}

void DesktopHost::Show() { presenter_.Show(source_->screen(), Cursor()); }

void DesktopHost::TakeScreenshot() {
  if (!source_) return;
  try {
    const ScreenshotFiles files =
        NextScreenshotFiles(std::filesystem::current_path());
    // Takes what the presenter last showed, not the source's screen, which may be half drawn.
    WriteScreenshots(presenter_.shown(), four_by_three_, files);
    std::cout << "Screenshot saved: " << files.indexed.filename().string()
              << " and " << files.scaled.filename().string() << std::endl;
    // Recorded only once the files are written, and by bare file name without the directory.
    if (recorder_) recorder_->Snap(Now(), files.indexed.filename().string());
  } catch (const std::exception& error) {
    // A failed screenshot is reported and the session goes on.
    std::cerr << "kelmor: no screenshot: " << error.what() << std::endl;
  }
}

}  // namespace

std::unique_ptr<Host> MakeDesktopHost(const DesktopOptions& options) {
  return std::make_unique<DesktopHost>(options);
}

}  // namespace kelmor::platform::sdl
