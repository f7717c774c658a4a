// Window set-up.
#include "hosts/desktop/window.h"

#include <SDL_syswm.h>
#include <poll.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "hosts/desktop/window_icon.h"
#include "platform/view/view_mapping.h"

namespace kelmor::desktop {
namespace {

constexpr int kLargestDefaultScale = 4;

// There is no display to open a window on.
[[noreturn]] void FailNoDisplay(const std::string& what) {
  throw std::runtime_error(what +
                           "; kelmor --replay SCRIPT runs without a display");
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void SetHints() {
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  // The window's surface would otherwise be handed to software OpenGL, at
  // ten times the cost.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL's capture of the mouse while a button is down costs two round trips
  // through the X server at every click (half a millisecond before the
  // arrow moves); without it X still sends the window the release, and a
  // drag that leaves the window is read where it left, which is outside the
  // canvas whichever way.
  SDL_SetHint("SDL_MOUSE_AUTO_CAPTURE", "0");
}

// SDL_RENDER_DRIVER, when set, names the renderer wanted ("software": frames
// drawn on the CPU into the window's surface).
std::string_view RendererAsked() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return driver ? driver : "";
}

// A GPU is there to draw with: the kernel offers a render node for it. On a
// machine without one, OpenGL could only be a software rasteriser, and is not
// even loaded.
bool HasRenderNode() {
  std::error_code error;
  for (const auto& entry :
       std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

// True when `renderer` draws on the CPU after all: SDL's own software
// renderer, or OpenGL whose GL_RENDERER string names one of Mesa's software
// rasterisers (llvmpipe, softpipe, swrast, the "Software Rasterizer"), which
// cost many times what the window's own surface does.
bool DrawsOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 ||
      !(info.flags & SDL_RENDERER_ACCELERATED)) {
    return true;
  }
  const std::string_view name = info.name ? info.name : "";
  if (name.rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  auto get_string =
      reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = get_string ? get_string(kGlRenderer) : nullptr;
  if (!text) return false;
  const std::string_view gl(reinterpret_cast<const char*>(text));
  for (std::string_view software :
       {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (gl.find(software) != std::string_view::npos) return true;
  }
  return false;
}

// The largest scale up to `limit` whose window fits `width` x `height`, at
// least 1.
int LargestScaleWithin(int width, int height, bool four_by_three, int limit) {
  for (int scale = limit; scale > 1; --scale) {
    const platform::view::ViewRect size =
        platform::view::WindowForScale(scale, four_by_three);
    if (size.width <= width && size.height <= height) return scale;
  }
  return 1;
}

// The scale asked for, reduced with a note when the window would not fit the
// display; without one, the largest up to 4 that fits with room left for
// the window's frame.
int ChooseScale(int asked, bool four_by_three) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    return asked > 0 ? asked : 2;
  }
  if (asked <= 0) {
    return LargestScaleWithin(usable.w * 9 / 10, usable.h * 9 / 10,
                              four_by_three, kLargestDefaultScale);
  }
  const int fits = LargestScaleWithin(usable.w, usable.h, four_by_three, asked);
  if (fits < asked) {
    std::cerr << "kelmor: --scale " << asked << " does not fit the " << usable.w
              << "x" << usable.h << " display; using --scale " << fits << "\n";
  }
  return fits;
}

// The X server's connection of `window`, or null on another window system.
Display* XConnection(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  return info.info.x11.display;
}

// SDL settles for drivers that show nothing when no display works.
bool ShowsSomething() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view name = driver ? driver : "";
  return name != "offscreen" && name != "dummy";
}

}  // namespace

Window::Window(const DesktopOptions& options) {
  const std::string x_display = Environment("DISPLAY");
  const bool wayland = !Environment("WAYLAND_DISPLAY").empty();
  // Without a display SDL would try Wayland (which complains on standard
  // error) and then settle for a driver that shows nothing.
  if (Environment("SDL_VIDEODRIVER").empty()) {
    if (x_display.empty() && !wayland) {
      FailNoDisplay("no display to open the window on (DISPLAY is not set)");
    }
    if (!wayland) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  }
  SetHints();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    FailNoDisplay("cannot open the window on display " +
                  (x_display.empty() ? std::string("(Wayland)") : x_display) +
                  " (" + SDL_GetError() + ")");
  }
  if (Environment("SDL_VIDEODRIVER").empty() && !ShowsSomething()) {
    SDL_Quit();
    FailNoDisplay(
        "cannot open the window: SDL found no display, only a driver that "
        "shows nothing");
  }
  const bool four_by_three = !options.square_pixels;
  const platform::view::ViewRect size = platform::view::WindowForScale(
      ChooseScale(options.scale, four_by_three), four_by_three);
  window_ = SDL_CreateWindow(
      "KELMOR", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
      size.height,
      SDL_WINDOW_RESIZABLE |
          (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  // Without a GPU renderer the frames go to the window's own surface: unless
  // one is asked for by name, a GPU's renderer is taken only when there is a
  // GPU and its renderer does not draw on the CPU.
  const std::string_view asked = RendererAsked();
  if (window_ && asked != "software" && (!asked.empty() || HasRenderNode())) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ && asked.empty() && DrawsOnTheCpu(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
  }
  if (!renderer_ && (!window_ || !SDL_GetWindowSurface(window_))) {
    const std::string error = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
    throw std::runtime_error("cannot open the window: " + error);
  }
  SDL_SetWindowMinimumSize(window_, 80, 50);
  SetWindowIcon(window_);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  x_display_ = XConnection(window_);
}

Window::~Window() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_Quit();
}

double Window::RefreshInterval() const {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) != 0 || mode.refresh_rate <= 0) {
    return 1000.0 / 60;
  }
  return 1000.0 / mode.refresh_rate;
}

// Xlib's queue holds what it read while waiting for a reply (the frames'
// XSync); SDL's own queue is emptied by every pump.
bool Window::InputMayWait() const {
  return !x_display_ || QLength(x_display_) > 0 ||
         SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// On X the host polls the connection itself: SDL's own wait on it sends the
// window a message through a second connection at every event it reads, a
// round trip through the X server for each move of the pointer.
bool Window::AwaitInput(double ms) const {
  if (!x_display_) {
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(ms)));
    return true;
  }
  pollfd fd{ConnectionNumber(x_display_), POLLIN, 0};
  const double seconds = std::floor(ms / 1000);
  const timespec timeout{static_cast<time_t>(seconds),
                         static_cast<long>((ms - seconds * 1000) * 1e6)};
  return ppoll(&fd, 1, &timeout, nullptr) != 0;
}

void Window::ToggleFullscreen() {
  const bool fullscreen =
      SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_,
                          fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace kelmor::desktop
