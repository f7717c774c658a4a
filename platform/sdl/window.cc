// Window set-up.
#include "platform/sdl/window.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/sdl/view_mapping.h"

namespace kelmor::platform::sdl {
namespace {

// Starts SDL, opens the window with its renderer, and closes them again when the object goes. The
// constructor checks for a display, sets hints, starts the video system, turns down invisible
// drivers and then picks a size. Each failure there ends in an exception carrying SDL's error
// text.
constexpr int kLargestDefaultScale = 4;

// Reads SDL's error when called, so the caller must have the right message in place by then.
[[noreturn]] void Fail(std::string_view what) {
  throw std::runtime_error(std::string(what) + " (" + SDL_GetError() +
                           "); kelmor --replay SCRIPT runs without a display");
}

// Runs before SDL_Init, so that the hints are in place when the video system starts.
void SetHints() {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The software renderer would otherwise hand its frames to software
  // OpenGL, at ten times the cost.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && std::string_view(driver) == "software") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
}

// The largest scale whose window fits the usable part of the display, with
// room left for the window's frame.
int DefaultScale(bool four_by_three) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
  // On a usable area of 1920 by 1080 the window may take 1728 by 972. Scale 1 is the answer when
  // nothing larger fits, without a test of its own.
  for (int scale = kLargestDefaultScale; scale > 1; --scale) {
    const ViewRect size = WindowForScale(scale, four_by_three);
    if (size.width <= usable.w * 9 / 10 && size.height <= usable.h * 9 / 10) {
      return scale;
    }
  }
  return 1;
}

// SDL falls back to drivers that show nothing when there is no display;
// they are taken only when asked for by name.
bool ShowsNothing() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // SDL_GetHint also sees the SDL_VIDEODRIVER environment variable, so a driver named there counts
  // as asked for.
  if (!driver || asked) return false;
  const std::string_view name = driver;
  return name == "offscreen" || name == "dummy" || name == "evdev";
}

}  // namespace

Window::Window(const DesktopOptions& options) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
      !std::getenv("SDL_VIDEODRIVER")) {
    SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set");
    Fail("no display to open the window on");
  }
  SetHints();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    Fail("no display to open the window on, or SDL cannot start");
  }
  if (ShowsNothing()) {
    // The destructor does not run when a constructor throws, so SDL is shut down here. The message
    // is set afterwards, so that the shutdown cannot replace it.
    SDL_Quit();
    SDL_SetError("no display: SDL found only its invisible video driver");
    Fail("no display to open the window on");
  }
  const bool four_by_three = !options.square_pixels;
  const int scale =
      options.scale > 0 ? options.scale : DefaultScale(four_by_three);
  const ViewRect size = WindowForScale(scale, four_by_three);
  window_ =
      SDL_CreateWindow("KELMOR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       size.width, size.height, SDL_WINDOW_RESIZABLE);
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) {
    // Copied first because the clean-up calls may change SDL's error; it is put back for Fail to
    // read.
    const std::string error = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    SDL_SetError("%s", error.c_str());
    Fail("cannot open the window");
  }
  SDL_SetWindowMinimumSize(window_, 80, 50);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
}

Window::~Window() {
  // The renderer belongs to the window and goes before it; SDL itself is shut down last.
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

double Window::RefreshInterval() const {
  SDL_DisplayMode mode;
  // In milliseconds; SDL reports a rate of 0 when it does not know it, and 60 Hz is then assumed,
  // about 16.7 ms.
  if (SDL_GetWindowDisplayMode(window_, &mode) != 0 || mode.refresh_rate <= 0) {
    return 1000.0 / 60;
  }
  return 1000.0 / mode.refresh_rate;
}

void Window::ToggleFullscreen() {
  const bool fullscreen =
      SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_,
                          fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace kelmor::platform::sdl
