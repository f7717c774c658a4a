// The SDL window and its renderer: set up with the hints the desktop host
// needs, torn down with SDL itself.
#pragma once

#include <SDL.h>

#include "hosts/desktop/desktop_host.h"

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

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace kelmor::desktop
