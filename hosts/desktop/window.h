// The SDL window and its renderer: set up with the hints the desktop host
// needs, torn down with SDL itself.
#pragma once

#include <SDL.h>

#include "hosts/desktop/desktop_host.h"

struct _XDisplay;  // Xlib's display, known only to window.cc

namespace kelmor::desktop {

class Window {
 public:
  // Throws std::runtime_error when there is no display or SDL cannot start.
  explicit Window(const DesktopOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* window() const { return window_; }
  // Null when frames go to the window's surface.
  SDL_Renderer* renderer() const { return renderer_; }
  // Milliseconds between two refreshes of the display the window is on.
  double RefreshInterval() const;
  // Desktop fullscreen on, or back to the window.
  void ToggleFullscreen();
  // False when no input for SDL waits that the window system has already
  // sent: nothing is queued in SDL or in the X connection's buffer, so that
  // AwaitInput would see it come. (True off X: SDL has to be asked.)
  bool InputMayWait() const;
  // Sleeps until the window system has input for SDL to read, a signal
  // comes or `ms` milliseconds have passed. Input already read into SDL or
  // the X connection is not looked at: see InputMayWait. False when the
  // time ran out with nothing come on X.
  bool AwaitInput(double ms) const;

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  // The X server's connection (null on another window system).
  _XDisplay* x_display_ = nullptr;
};

}  // namespace kelmor::desktop
