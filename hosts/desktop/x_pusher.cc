// Frames put through the X connection itself.
#include "hosts/desktop/x_pusher.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kelmor::desktop {

// Draws rectangles of a 32-bit SDL surface straight onto an X window through SDL's own connection.
// The constructor makes a graphics context only for an X11 window of depth 24 or 32; otherwise gc_
// stays null, which is how Push knows to refuse. The connection remains SDL's, so a pusher must be
// destroyed before SDL closes it.
XPusher::XPusher(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window,
                            &attributes) ||
      (attributes.depth != 24 && attributes.depth != 32)) {
    return;
  }
  display_ = info.info.x11.display;
  window_ = info.info.x11.window;
  visual_ = attributes.visual;
  depth_ = attributes.depth;
  gc_ = XCreateGC(display_, window_, 0, nullptr);
}

XPusher::~XPusher() {
  if (gc_) XFreeGC(display_, gc_);
}

bool XPusher::Push(SDL_Surface* surface, const std::vector<SDL_Rect>& rects) {
  if (!gc_ || surface->format->BytesPerPixel != 4) return false;
  // The image only describes the surface's pixels: they are not its own.
  XImage* image = XCreateImage(
      display_, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_),
      ZPixmap, 0, static_cast<char*>(surface->pixels),
      static_cast<unsigned>(surface->w), static_cast<unsigned>(surface->h), 32,
      surface->pitch);
  if (!image) return false;
  // The server decides how many bits hold a pixel of this depth; at another count the surface's
  // rows would be misread.
  const bool fits = image->bits_per_pixel == 32;
  if (fits) {
    for (const SDL_Rect& rect : rects) {
      XPutImage(display_, window_, gc_, image, rect.x, rect.y, rect.x, rect.y,
                static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
    }
    XFlush(display_);
  }
  // XDestroyImage frees the image's data too, so the surface's pixels are detached first.
  image->data = nullptr;
  XDestroyImage(image);
  return fits;
}

}  // namespace kelmor::desktop
