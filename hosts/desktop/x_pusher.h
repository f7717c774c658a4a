// Puts parts of the window's surface on an X window with the pixels inside
// the requests, so that the host goes on at once: SDL's own update puts them
// through shared memory and then waits for the X server to have read them, a
// round trip at every frame.
#pragma once

#include <SDL.h>

#include <vector>

struct _XDisplay;  // Xlib's display
struct _XGC;       // Xlib's graphics context

namespace kelmor::desktop {

class XPusher {
 public:
  // Ready only for a window on X whose pixels are 32 bits deep.
  explicit XPusher(SDL_Window* window);
  ~XPusher();
  XPusher(const XPusher&) = delete;
  XPusher& operator=(const XPusher&) = delete;

  // Puts `rects` of `surface` (the window's) on the window and hands them to
  // the X server without waiting for it. False when it cannot (not ready, or
  // a surface of another depth); nothing was put then.
  bool Push(SDL_Surface* surface, const std::vector<SDL_Rect>& rects);

 private:
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  _XGC* gc_ = nullptr;
  void* visual_ = nullptr;
  int depth_ = 0;
};

}  // namespace kelmor::desktop
