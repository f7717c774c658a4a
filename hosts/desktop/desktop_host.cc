// The desktop host: the pointer, keys, clock and frames of a real window.
#include "hosts/desktop/desktop_host.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "hosts/desktop/key_mapping.h"
#include "hosts/desktop/presenter.h"
#include "hosts/desktop/screenshot.h"
#include "hosts/desktop/window.h"
#include "hosts/shared/frame.h"
#include "hosts/shared/handover.h"
#include "hosts/shared/pointer_tracker.h"
#include "hosts/shared/recorder.h"
#include "platform/view/view_mapping.h"

namespace kelmor::desktop {
namespace {

// Window events are fetched at most this often while the program polls.
constexpr double kPumpInterval = 2;
// Once this long has passed without input, a status request or key poll may
// sleep until the next window event: the program has had time to draw what
// the last input changed, and until the next event it reads the same state.
constexpr double kSettle = 0.5;
// The longest such sleep.
constexpr double kLongestSleep = 50;
// With nothing to show, the screen is compared with the window this often.
constexpr double kRecheck = 1;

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

class DesktopHost final : public platform::Host {
 public:
  explicit DesktopHost(const DesktopOptions& options);
  ~DesktopHost() override { handover_.End(); }

  void Attach(const platform::FrameSource& source) override {
    source_ = &source;
  }
  platform::PointerState ReadPointer() override;
  std::string PollKey() override;
  double Now() override;
  void Wait(double ms) override;
  void Present() override;

 private:
  void Request(bool key_poll);
  void Service(bool key_poll);
  void Settle(double now, bool key_poll);
  void Sleep(double ms);
  void Pump();
  void Handle(const SDL_Event& event);
  void HandleWindow(const SDL_WindowEvent& event);
  void HandleKey(const SDL_KeyboardEvent& event);
  platform::view::DriverPoint Map(int x, int y) const {
    return platform::view::WindowToDriver(x, y, view_);
  }
  std::optional<shared::CursorSpot> Cursor() const;
  bool FrameOutstanding() const;
  void Show();
  void TakeScreenshot();

  bool four_by_three_;
  std::chrono::steady_clock::time_point start_;
  std::ofstream record_file_;
  std::optional<shared::Recorder> recorder_;
  Window window_;
  Presenter presenter_;
  const platform::FrameSource* source_ = nullptr;
  double frame_interval_;
  platform::view::ViewRect view_;  // the picture's place in window coordinates
  shared::PointerTracker pointer_{
      {platform::view::kDriverWidth / 2, platform::view::kDriverHeight / 2, 0}};
  shared::Handover handover_;
  double next_pump_ = 0;
  double next_frame_ = 0;
  double last_activity_ = 0;  // the last input, or the end of a wait
  bool screenshot_asked_ = false;
  bool quit_pending_ = false;
  bool quit_thrown_ = false;
};

DesktopHost::DesktopHost(const DesktopOptions& options)
    : four_by_three_(!options.square_pixels),
      start_(std::chrono::steady_clock::now()),
      record_file_(OpenRecording(options.record)),
      recorder_(record_file_.is_open()
                    ? std::optional<shared::Recorder>(record_file_)
                    : std::nullopt),
      window_(options),
      presenter_(window_.window(), window_.renderer(), four_by_three_),
      frame_interval_(window_.RefreshInterval()),
      handover_(pointer_.state(), recorder_ ? &*recorder_ : nullptr) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_.window(), &width, &height);
  view_ = platform::view::FitPicture(width, height, four_by_three_);
}

double DesktopHost::Now() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now() - start_)
      .count();
}

platform::PointerState DesktopHost::ReadPointer() {
  Request(false);
  const platform::PointerState pointer = handover_.pointer();
  handover_.Answered();
  return pointer;
}

std::string DesktopHost::PollKey() {
  Request(true);
  std::string key = handover_.TakeKey();
  handover_.Answered();
  return key;
}

// A request sees the window's input as it stands when it is made, and a
// screenshot asked for is taken of the screen as the program has it then.
void DesktopHost::Request(bool key_poll) {
  Service(key_poll);
  if (quit_pending_ && !quit_thrown_) {
    quit_thrown_ = true;
    throw platform::QuitRequested{};
  }
  // The program has the settling time to take in a change before the host
  // may sleep.
  if (handover_.HandOver(pointer_.state())) last_activity_ = Now();
  if (screenshot_asked_ && source_ && (key_poll || source_->frame_complete())) {
    screenshot_asked_ = false;
    TakeScreenshot();
  }
}

// Fetches window events now and then and puts out a due frame. A key poll
// shows the screen even with the cursor hidden: the program waits for a key
// only once its picture is drawn.
void DesktopHost::Service(bool key_poll) {
  const double now = Now();
  if (now >= next_pump_) {
    next_pump_ = now + kPumpInterval;
    Pump();
  }
  if (pointer_.holding()) pointer_.Update(now);
  if (!source_) return;
  const bool complete = key_poll || source_->frame_complete();
  if (complete && now >= next_frame_) {
    if (FrameOutstanding()) {
      Show();
      next_frame_ = now + frame_interval_;
      return;
    }
    next_frame_ = now + kRecheck;
  }
  if (now - last_activity_ >= kSettle) Settle(now, key_poll);
}

// Sleeps on the window when the program has nothing new to see: until the
// next event or the next frame is due.
void DesktopHost::Settle(double now, bool key_poll) {
  if (key_poll && handover_.keys_waiting()) return;
  const platform::PointerState& tracked = pointer_.state();
  const platform::PointerState& seen = handover_.pointer();
  if (tracked.x != seen.x || tracked.y != seen.y ||
      tracked.buttons != seen.buttons) {
    return;
  }
  // A held-back change waits for time to pass with the program polling.
  if (pointer_.holding()) return;
  double sleep = kLongestSleep;
  if (FrameOutstanding()) sleep = std::min(sleep, next_frame_ - now);
  if (sleep >= 1) Sleep(sleep);
}

void DesktopHost::Sleep(double ms) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, static_cast<int>(ms))) {
    Handle(event);
    Pump();
  }
  const double now = Now();
  next_pump_ = now + kPumpInterval;
  if (pointer_.holding()) pointer_.Update(now);
}

// The wait goes on in real time, the window kept up; a close or Ctrl+C is
// answered at the next request, as the replay does.
void DesktopHost::Wait(double ms) {
  handover_.Waited(ms);
  const double end = Now() + ms;
  for (;;) {
    Pump();
    const double now = Now();
    if (pointer_.holding()) pointer_.Update(now);
    if (source_ && now >= next_frame_ && source_->frame_complete()) {
      next_frame_ = now + frame_interval_;
      if (FrameOutstanding()) Show();
    }
    const double slice = std::min(end - now, frame_interval_);
    if (slice <= 0) break;
    SDL_Event event;
    if (slice < 1) {
      std::this_thread::sleep_for(
          std::chrono::duration<double, std::milli>(slice));
    } else if (SDL_WaitEventTimeout(&event, static_cast<int>(slice))) {
      Handle(event);
    }
  }
  last_activity_ = Now();
}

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
  if (recorder_) record_file_.flush();
}

void DesktopHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_pending_ = true;
      break;
    case SDL_WINDOWEVENT:
      HandleWindow(event.window);
      break;
    case SDL_MOUSEMOTION: {
      last_activity_ = Now();
      const platform::view::DriverPoint point =
          Map(event.motion.x, event.motion.y);
      pointer_.Move(point.x, point.y, last_activity_);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      last_activity_ = Now();
      const platform::view::DriverPoint point =
          Map(event.button.x, event.button.y);
      pointer_.Move(point.x, point.y, last_activity_);
      if (const int bit = ButtonBit(event.button.button)) {
        pointer_.Button(bit, event.type == SDL_MOUSEBUTTONDOWN, last_activity_);
      }
      break;
    }
    case SDL_KEYDOWN:
      HandleKey(event.key);
      break;
    case SDL_TEXTINPUT:
      last_activity_ = Now();
      for (std::string& code : KeyCodesForText(event.text.text)) {
        handover_.QueueKey(std::move(code));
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
      view_ =
          platform::view::FitPicture(event.data1, event.data2, four_by_three_);
      [[fallthrough]];
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      presenter_.Invalidate();
      next_frame_ = 0;
      break;
    default:
      break;
  }
}

void DesktopHost::HandleKey(const SDL_KeyboardEvent& event) {
  last_activity_ = Now();
  const SDL_Keycode key = event.keysym.sym;
  const Uint16 modifiers = event.keysym.mod;
  switch (HostKeyFor(key, modifiers)) {
    case HostKey::kToggleFullscreen:
      if (!event.repeat) window_.ToggleFullscreen();
      return;
    case HostKey::kScreenshot:
      if (!event.repeat) screenshot_asked_ = true;
      return;
    case HostKey::kNone:
      break;
  }
  if (std::optional<std::string> code = KeyCodeForKey(key, modifiers)) {
    handover_.QueueKey(std::move(*code));
  }
}

std::optional<shared::CursorSpot> DesktopHost::Cursor() const {
  if (!source_->cursor_shown()) return std::nullopt;
  return shared::CursorSpotFor(pointer_.state());
}

bool DesktopHost::FrameOutstanding() const {
  return presenter_.Outstanding(source_->screen(), Cursor());
}

void DesktopHost::Show() { presenter_.Show(source_->screen(), Cursor()); }

void DesktopHost::TakeScreenshot() {
  try {
    const ScreenshotFiles files =
        NextScreenshotFiles(std::filesystem::current_path());
    const auto [width, height] = presenter_.OutputSize();
    WriteScreenshots(source_->screen(), four_by_three_, width, height, files);
    std::cout << "Screenshot saved: " << files.indexed.filename().string()
              << " and " << files.scaled.filename().string() << std::endl;
    handover_.Snap(files.indexed.filename().string());
  } catch (const std::exception& error) {
    std::cerr << "kelmor: no screenshot: " << error.what() << std::endl;
  }
}

}  // namespace

std::unique_ptr<platform::Host> MakeDesktopHost(const DesktopOptions& options) {
  return std::make_unique<DesktopHost>(options);
}

}  // namespace kelmor::desktop
