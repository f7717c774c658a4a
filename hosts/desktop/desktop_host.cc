// The desktop host: the pointer, keys, clock and frames of a real window.
#include "hosts/desktop/desktop_host.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "hosts/desktop/key_mapping.h"
#include "hosts/desktop/pacing.h"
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
constexpr double kPumpInterval = 0.5;
// While a change is held back, one request in this many looks at the window.
constexpr unsigned kQuickAnswers = 64;
// With nothing new handed over, the screen is compared with the window at
// most this often.
constexpr double kRecheck = 1;
// A frame may go out this much before the display's next refresh, so that a
// pointer reporting at twice the refresh rate puts every other report out
// at once rather than on a timer.
constexpr double kFrameSlack = 1;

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
  void ShowDueFrame(double now, bool key_poll);
  void ShowArrowAhead();
  void Sleep(const SleepPlan& plan);
  void SleepOnWindow(double ms);
  // The program's own clock, in milliseconds: the pointer's short presses
  // and the pause after a release are held in the program's time.
  double ProgramMs() const {
    return static_cast<double>(handover_.clock()) / shared::kTicksPerMs;
  }
  void UpdatePointer() {
    if (pointer_.holding()) pointer_.Update(ProgramMs());
    held_until_ = HeldUntil(pointer_);
  }
  bool Pump();
  bool Drain();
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
  std::optional<shared::Recorder> recorder_;
  Window window_;
  Presenter presenter_;
  const platform::FrameSource* source_ = nullptr;
  double frame_interval_;
  platform::view::ViewRect view_;  // the picture's place in window coordinates
  shared::PointerTracker pointer_{
      {platform::view::kDriverWidth / 2, platform::view::kDriverHeight / 2, 0}};
  shared::Handover handover_;
  Pacing pacing_;
  double next_pump_ = 0;
  double pumped_at_ = 0;
  double next_frame_ = 0;
  double changed_at_ = -1;  // the first hand-over not shown yet, or -1
  double held_since_ = -1;  // when the tracker began holding a click, or -1
  double next_check_ = 0;   // with nothing shown, when to compare again
  // While the tracker holds a change back, the clock reading at which it is
  // due (HeldUntil), kept with every change of the tracker; else 0.
  shared::Ticks held_until_ = 0;
  unsigned quick_answers_ = 0;
  bool screenshot_asked_ = false;
  bool quit_pending_ = false;
  bool quit_thrown_ = false;
};

DesktopHost::DesktopHost(const DesktopOptions& options)
    : four_by_three_(!options.square_pixels),
      start_(std::chrono::steady_clock::now()),
      recorder_(options.recording
                    ? std::optional<shared::Recorder>(
                          [file = options.recording](std::string_view text) {
                            file->Append(text);
                          })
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
// When the program has had its passes with what it last saw, the request
// sleeps on the window until the next event or frame.
void DesktopHost::Request(bool key_poll) {
  // While a held-back change waits for the program's time to pass, nothing
  // the program sees can change: most requests are answered at once, and
  // the wait is over in a fraction of a millisecond of the machine's time.
  if (handover_.clock() < held_until_ &&
      ++quick_answers_ % kQuickAnswers != 0) {
    return;
  }
  const double now = Now();
  if (now >= next_pump_) {
    next_pump_ = now + kPumpInterval;
    Pump();
  }
  UpdatePointer();
  if (!pointer_.holding()) {
    held_since_ = -1;
  } else if (held_since_ < 0) {
    held_since_ = now;
  }
  ShowDueFrame(now, key_poll);
  if (source_ && pacing_.MaySleep(pointer_, handover_, key_poll)) {
    const double overdue_in =
        changed_at_ < 0 ? 0 : changed_at_ + frame_interval_ - now;
    const SleepPlan sleep =
        Pacing::PlanSleep({FrameOutstanding(), next_frame_ - now, overdue_in},
                          handover_.pointer().buttons);
    if (sleep.ms > 0) Sleep(sleep);
    if (pointer_.holding()) ShowArrowAhead();
  }
  if (quit_pending_ && !quit_thrown_) {
    quit_thrown_ = true;
    throw platform::QuitRequested{};
  }
  if (pacing_.HandOver(handover_, pointer_)) {
    next_check_ = 0;
    if (changed_at_ < 0) changed_at_ = now;
  }
  if (screenshot_asked_ && source_ && (key_poll || source_->frame_complete())) {
    screenshot_asked_ = false;
    TakeScreenshot();
  }
}

// Puts out a due frame once the program has drawn what it last saw and
// nothing new waits for it (the move a quick click held back, let through at
// this request, is the program's at its end: the frame waits for the screen
// drawn from it rather than a frame behind the arrow). A key
// poll shows the screen even with the cursor hidden: the program waits for a
// key only once its picture is drawn. While the tracker holds a click back
// (a fraction of a millisecond, mostly) the frame waits for what follows,
// which would otherwise wait a frame behind it, unless the hold lasts a
// frame.
void DesktopHost::ShowDueFrame(double now, bool key_poll) {
  if (!source_ || now < next_frame_ || now < next_check_ ||
      !pacing_.FrameReady(pointer_, handover_) ||
      (held_since_ >= 0 && now - held_since_ < frame_interval_)) {
    return;
  }
  if (!key_poll && !source_->frame_complete()) return;
  if (FrameOutstanding()) {
    Show();
    next_frame_ = now + frame_interval_ - kFrameSlack;
  } else {
    next_check_ = now + kRecheck;
  }
}

// What woke the host may be held back behind a quick click: the arrow goes
// ahead before the program takes the press (and, with the pencil, writes
// its undo picture). The frame is one more: the program's next one, with
// the readout, is not put off.
void DesktopHost::ShowArrowAhead() {
  if (Now() >= next_frame_ && source_->frame_complete() && FrameOutstanding()) {
    Show();
  }
}

void DesktopHost::Sleep(const SleepPlan& plan) {
  if (plan.on_window) {
    SleepOnWindow(plan.ms);
  } else {
    std::this_thread::sleep_for(
        std::chrono::duration<double, std::milli>(plan.ms));
    Pump();
  }
  next_pump_ = Now() + kPumpInterval;
  UpdatePointer();
}

// Sleeps only when no event waits, then handles what woke it. A sleep that
// ran its time with nothing to read skips SDL (a signal's quit is seen
// within the longest sleep).
void DesktopHost::SleepOnWindow(double ms) {
  if (window_.InputMayWait() && Pump()) return;
  if (window_.AwaitInput(ms) || Now() - pumped_at_ >= kLongestSleep) Pump();
}

// The wait goes on in real time, the window kept up; a close or Ctrl+C is
// answered at the next request, as the replay does.
void DesktopHost::Wait(double ms) {
  handover_.Waited(ms);
  const double end = Now() + ms;
  for (;;) {
    Pump();
    const double now = Now();
    UpdatePointer();
    if (source_ && now >= next_frame_ && source_->frame_complete()) {
      next_frame_ = now + frame_interval_;
      if (FrameOutstanding()) Show();
    }
    const double slice = std::min(end - now, frame_interval_);
    if (slice <= 0) break;
    SleepOnWindow(slice);
  }
}

void DesktopHost::Present() {
  Pump();
  if (source_) Show();
  next_frame_ = Now() + frame_interval_;
}

bool DesktopHost::Pump() {
  SDL_PumpEvents();
  pumped_at_ = Now();
  const bool any = Drain();
  held_until_ = HeldUntil(pointer_);
  return any;
}

// Handles the events SDL has already fetched from the window system; true
// when there were any.
bool DesktopHost::Drain() {
  SDL_Event event;
  bool any = false;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT,
                        SDL_LASTEVENT) > 0) {
    Handle(event);
    any = true;
  }
  return any;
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
      const platform::view::DriverPoint point =
          Map(event.motion.x, event.motion.y);
      pointer_.Move(point.x, point.y, ProgramMs());
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const platform::view::DriverPoint point =
          Map(event.button.x, event.button.y);
      pointer_.Move(point.x, point.y, ProgramMs());
      if (const int bit = ButtonBit(event.button.button)) {
        pointer_.Button(bit, event.type == SDL_MOUSEBUTTONDOWN, ProgramMs());
      }
      break;
    }
    case SDL_KEYDOWN:
      HandleKey(event.key);
      break;
    case SDL_TEXTINPUT:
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

// The arrow is where the window has the pointer: while the tracker holds a
// change back for the program's time to pass, it moves ahead of what the
// program reads.
std::optional<shared::CursorSpot> DesktopHost::Cursor() const {
  if (!source_->cursor_shown()) return std::nullopt;
  return shared::CursorSpotFor(pointer_.latest());
}

bool DesktopHost::FrameOutstanding() const {
  return presenter_.Outstanding(source_->screen(), Cursor());
}

void DesktopHost::Show() {
  presenter_.Show(source_->screen(), Cursor());
  changed_at_ = -1;
}

void DesktopHost::TakeScreenshot() {
  try {
    storage::PosixFileStore files;
    const ScreenshotFiles names = NextScreenshotFiles(files, ".");
    const auto [width, height] = presenter_.OutputSize();
    if (!WriteScreenshots(files, source_->screen(), four_by_three_, width,
                          height, names)) {
      return;
    }
    std::cout << "Screenshot saved: " << names.indexed << " and "
              << names.scaled << std::endl;
    handover_.Snap(names.indexed);
  } catch (const std::exception& error) {
    std::cerr << "kelmor: no screenshot: " << error.what() << std::endl;
  }
}

}  // namespace

std::unique_ptr<platform::Host> MakeDesktopHost(const DesktopOptions& options) {
  return std::make_unique<DesktopHost>(options);
}

}  // namespace kelmor::desktop
