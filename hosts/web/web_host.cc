// The web host: pointer, keys, clock and frames of a canvas in the page.
#include "hosts/web/web_host.h"

#include <emscripten/emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string_view>

#include "hosts/shared/clock.h"
#include "hosts/shared/pointer_tracker.h"
#include "hosts/shared/recorder.h"
#include "hosts/web/dom_keys.h"
#include "hosts/web/input_queue.h"
#include "hosts/web/pacer.h"
#include "hosts/web/page_calls.h"
#include "hosts/web/page_requests.h"
#include "hosts/web/touch_gesture.h"
#include "platform/view/view_mapping.h"

namespace kelmor::web {
namespace {

// The page's event types as glue.js numbers them (kelmor_listen).
enum MouseEventType { kMouseDown, kMouseMove, kMouseUp };
enum TouchEventType { kTouchStart, kTouchMove, kTouchEnd, kTouchCancel };
// The flags of a key event.
constexpr int kCtrlKey = 1;
constexpr int kAltKey = 2;
constexpr int kMetaKey = 4;
constexpr int kRepeat = 8;
// What a mouse event's answer says: the page's default action is to be
// prevented; the pointer is off the picture (where the page's cursor shows).
constexpr int kPreventDefault = 1;
constexpr int kOffPicture = 2;
// After this long without input, with the canvas up to date, the host
// sleeps until the next input event, at most kIdleSleep.
constexpr double kIdleAfter = 200;
constexpr double kIdleSleep = 1000;
constexpr double kWaitSlice = 16;
// While no input waits for the program, its requests read the page's clock
// once in this many: a request takes a fraction of a microsecond, and then
// only the slice is timed.
constexpr int kClockEvery = 8;

int ButtonBit(int button) {
  switch (button) {
    case 0:
      return 1;
    case 2:
      return 2;
    case 1:
      return 4;
    default:
      return 0;
  }
}

class WebHost final : public platform::Host {
 public:
  WebHost(CanvasView& view, const WebOptions& options);
  ~WebHost() override;

  void Attach(const platform::FrameSource& source) override {
    source_ = &source;
    pacer_.Attach(source);
  }
  platform::PointerState ReadPointer() override;
  std::string PollKey() override;
  double Now() override { return PageClock() - start_; }
  void Wait(double ms) override;
  void Present() override { pacer_.ShowNow(pointer_.state()); }
  void KeysWanted(platform::KeyWait wait) override;

  // The page's events (kelmor_on_*): true when the page's default action is
  // to be prevented. `touches` holds identifier, x and y of each touch that
  // changed. OnMouse gives kPreventDefault and kOffPicture bits.
  int OnMouse(int type, int button, int client_x, int client_y);
  bool OnKey(const char* key, int flags);
  bool OnTouch(int type, const int* touches, int count);
  void OnResize();

 private:
  void Input();
  void PushKey(const std::string& code);
  void Move(int x, int y);
  void Button(int bit, bool down);
  void TouchButton(int bit, bool down);
  void Tap(int bit);
  void Apply(const QueuedInput& input, double now);
  // The program's clock as the replay counts it.
  shared::Ticks Stamp() const { return clock_.ticks(); }
  void Service(bool key_poll);
  void DescribeScreen();
  void Update(double now);
  bool Quiet(double now) const;
  bool InputWaits() const;

  CanvasView& view_;
  Pacer pacer_;
  const platform::FrameSource* source_ = nullptr;
  double start_;
  shared::PointerTracker pointer_{
      {platform::view::kDriverWidth / 2, platform::view::kDriverHeight / 2, 0}};
  TouchGesture touch_;
  int mouse_buttons_ = 0;  // the mouse's buttons pressed on the canvas
  platform::KeyWait key_wait_ = platform::KeyWait::kNone;
  int touch_keys_ = 0;  // finger buttons held that give a key when lifted
  std::deque<std::string> keys_;
  int record_file_ = -1;  // written line by line: the page reads it any time
  std::optional<shared::Recorder> recorder_;
  PageRequests requests_;
  shared::RequestClock clock_;
  double last_input_ = 0;
  double page_now_ = 0;  // the page's clock at a recent request
  int unclocked_ = 0;    // requests since it was read
  std::string screen_text_;  // what the page last showed as text
  InputQueue pending_;
};

WebHost::WebHost(CanvasView& view, const WebOptions& options)
    : view_(view),
      pacer_(view),
      start_(PageClock()),
      touch_({[this](int x, int y) { Move(x, y); },
              [this](int bit, bool down) { TouchButton(bit, down); },
              [this](int bit) { Tap(bit); }}),
      requests_(
          options.uploads, options.working_directory,
          [this](bool right) { touch_.set_finger_button(right ? 2 : 1); },
          [this](const std::string& code) { PushKey(code); }),
      last_input_(start_) {
  if (!options.recording.empty()) {
    record_file_ =
        open(options.recording.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    recorder_.emplace([this](std::string_view text) {
      // A recording the page cannot write is lost, the session goes on.
      if (record_file_ >= 0) {
        static_cast<void>(write(record_file_, text.data(), text.size()));
      }
    });
    recorder_->Pointer(0, platform::PointerState{-1, -1, 0}, pointer_.state());
    pointer_.set_listener([this](double, const platform::PointerState& before,
                                 const platform::PointerState& after) {
      recorder_->Pointer(Stamp(), before, after);
    });
  }
  kelmor_listen(this);
}

WebHost::~WebHost() {
  kelmor_unlisten();
  if (recorder_) recorder_->End(Stamp());
  if (record_file_ >= 0) close(record_file_);
}

platform::PointerState WebHost::ReadPointer() {
  Service(false);
  clock_.Answered();
  return pointer_.state();
}

std::string WebHost::PollKey() {
  Service(true);
  clock_.Answered();
  return shared::TakeKey(keys_);
}

// The page's events reach the tracker one at a time at the program's
// requests (InputQueue), so that it reads every position the page reported.
void WebHost::Update(double now) {
  touch_.Update(now);
  const bool held = pointer_.holding();
  if (held) pointer_.Update(now);
  if (std::optional<QueuedInput> input = pending_.Next(now, held)) {
    Apply(*input, now);
  }
}

void WebHost::Apply(const QueuedInput& input, double now) {
  if (input.bit == 0) {
    pointer_.Move(input.x, input.y, now);
  } else {
    pointer_.Button(input.bit, input.down, now);
  }
}

void WebHost::KeysWanted(platform::KeyWait wait) {
  key_wait_ = wait;
  kelmor_keys_wanted(static_cast<int>(wait));
}

void WebHost::Move(int x, int y) { pending_.Move(x, y); }

void WebHost::Button(int bit, bool down) { pending_.Button(bit, down); }

// While a message waits for a key, a finger on the picture gives the key
// when it is lifted; a finger put down before goes on as the button.
void WebHost::TouchButton(int bit, bool down) {
  if (down && key_wait_ == platform::KeyWait::kKey) {
    touch_keys_ |= bit;
  } else if (!down && (touch_keys_ & bit)) {
    touch_keys_ &= ~bit;
    PushKey(" ");
  } else {
    Button(bit, down);
  }
}

void WebHost::Tap(int bit) {
  TouchButton(bit, true);
  TouchButton(bit, false);
}

bool WebHost::Quiet(double now) const {
  return now - last_input_ >= kIdleAfter && pointer_.state().buttons == 0 &&
         !InputWaits();
}

// True while the program has input still to see: queued events, a held-back
// release or a touch not yet pressed, or keys while it waits for them (keys
// that come while it does not stay for its next wait).
bool WebHost::InputWaits() const {
  return !pending_.empty() || pointer_.holding() || touch_.waiting() ||
         (key_wait_ != platform::KeyWait::kNone && !keys_.empty());
}

// Polls run until the program has settled, or freely within a slice; then a
// finished frame goes out and the browser has its turn. A settled program,
// like one with nothing happening, sleeps until the next input event or page
// request, waking now and then without either only to sleep again.
void WebHost::Service(bool key_poll) {
  if (InputWaits() || ++unclocked_ >= kClockEvery) {
    page_now_ = PageClock();
    unclocked_ = 0;
  }
  const double now = page_now_;
  Update(now);
  if (!pacer_.TurnDue(InputWaits(), now)) return;
  requests_.Serve(source_);
  const bool shown = pacer_.ShowIfDue(key_poll, pointer_.state());
  if (shown) DescribeScreen();
  if (shown && (pacer_.settled() || Quiet(now))) {
    const double before = last_input_;
    do {
      pacer_.YieldUntilInput(kIdleSleep);
    } while (last_input_ == before && !requests_.Serve(source_));
  } else {
    pacer_.YieldFrame();
  }
  unclocked_ = kClockEvery;  // the first request after the turn reads it
}

// The text of the status rows (of every row on the text screen), so that
// what the program says can be read aloud and copied.
void WebHost::DescribeScreen() {
  if (!source_) return;
  const platform::Screen& screen = source_->screen();
  const int columns = screen.columns();
  const bool text = screen.mode == platform::ScreenMode::kText;
  std::string described;
  for (int row = text ? 0 : platform::kTextRowCount - 2;
       row < platform::kTextRowCount; ++row) {
    std::string line;
    for (int column = 0; column < columns; ++column) {
      const std::uint8_t code = screen.cells[row * columns + column];
      line += code >= 0x20 && code < 0x7F ? static_cast<char>(code) : ' ';
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) continue;
    if (!described.empty()) described += '\n';
    described += line;
  }
  if (described == screen_text_) return;
  screen_text_ = std::move(described);
  kelmor_screen_text(screen_text_.c_str());
}

void WebHost::Wait(double ms) {
  if (!(ms > 0)) return;
  clock_.Waited(ms);
  const double end = PageClock() + ms;
  for (double now = PageClock(); now < end; now = PageClock()) {
    pacer_.ShowIfDue(false, pointer_.state());
    pacer_.Sleep(std::min(end - now, kWaitSlice));
  }
  // The program read nothing while it waited: what came meanwhile reaches
  // the pointer together, as the window's events do.
  const double now = PageClock();
  while (std::optional<QueuedInput> input = pending_.Take()) Apply(*input, now);
  unclocked_ = kClockEvery;
}

void WebHost::Input() {
  last_input_ = PageClock();
  kelmor_wake();
}

void WebHost::PushKey(const std::string& code) {
  Input();
  keys_.push_back(code);
  if (recorder_) {
    recorder_->Key(Stamp(), code);
  }
}

int WebHost::OnMouse(int type, int button, int client_x, int client_y) {
  // Presses start on the canvas; a drag from there goes on past its edges.
  const int bit = ButtonBit(button);
  const int answer = (type == kMouseDown ? kPreventDefault : 0) |
                     (view_.Covers(client_x, client_y) ? 0 : kOffPicture);
  if (type == kMouseUp && !(mouse_buttons_ & bit)) return answer;
  if (type == kMouseMove && mouse_buttons_ == 0 && (answer & kOffPicture)) {
    return answer;
  }
  Input();
  const platform::view::DriverPoint point = view_.ToDriver(client_x, client_y);
  Move(point.x, point.y);
  if (type == kMouseMove || bit == 0) return answer;
  const bool down = type == kMouseDown;
  mouse_buttons_ = down ? mouse_buttons_ | bit : mouse_buttons_ & ~bit;
  Button(bit, down);
  return answer;
}

bool WebHost::OnTouch(int type, const int* touches, int count) {
  Input();
  const double now = PageClock();
  for (int i = 0; i < count; ++i) {
    const int identifier = touches[3 * i];
    const platform::view::DriverPoint point =
        view_.ToDriver(touches[3 * i + 1], touches[3 * i + 2]);
    switch (type) {
      case kTouchStart:
        touch_.Down(identifier, point.x, point.y, now);
        break;
      case kTouchMove:
        touch_.Move(identifier, point.x, point.y, now);
        break;
      case kTouchEnd:
        touch_.Up(identifier, now);
        break;
      default:
        touch_.Cancel(now);
        return true;
    }
  }
  return true;
}

bool WebHost::OnKey(const char* key, int flags) {
  const Modifiers modifiers{(flags & kCtrlKey) != 0, (flags & kAltKey) != 0,
                            (flags & kMetaKey) != 0};
  if (IsFullscreenKey(key, modifiers)) {
    if (!(flags & kRepeat)) kelmor_toggle_fullscreen();
    return true;
  }
  // Tab leads to the page's toolbar, unless a line is being typed.
  if (std::string_view(key) == "Tab" && key_wait_ != platform::KeyWait::kLine) {
    return false;
  }
  if (std::optional<std::string> code = KeyCodeForDomKey(key, modifiers)) {
    PushKey(*code);
    return true;
  }
  return false;
}

void WebHost::OnResize() {
  view_.Resize();
  Input();
}

}  // namespace

std::unique_ptr<platform::Host> MakeWebHost(CanvasView& view,
                                            const WebOptions& options) {
  return std::make_unique<WebHost>(view, options);
}

}  // namespace kelmor::web

// The page's events, for the host given to kelmor_listen.
using kelmor::web::WebHost;

extern "C" {
EMSCRIPTEN_KEEPALIVE int kelmor_on_mouse(void* host, int type, int button,
                                         int client_x, int client_y) {
  return static_cast<WebHost*>(host)->OnMouse(type, button, client_x, client_y);
}

EMSCRIPTEN_KEEPALIVE int kelmor_on_key(void* host, const char* key, int flags) {
  return static_cast<WebHost*>(host)->OnKey(key, flags);
}

EMSCRIPTEN_KEEPALIVE int kelmor_on_touch(void* host, int type,
                                         const int* touches, int count) {
  return static_cast<WebHost*>(host)->OnTouch(type, touches, count);
}

EMSCRIPTEN_KEEPALIVE void kelmor_on_resize(void* host) {
  static_cast<WebHost*>(host)->OnResize();
}
}
