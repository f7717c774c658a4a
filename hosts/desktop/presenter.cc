// Frame presentation to the window's surface or through an SDL renderer.
#include "hosts/desktop/presenter.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace kelmor::desktop {
namespace {

// Draws the screen and the arrow into the window along one of two paths, chosen by whether a
// renderer was given. Show compares the new screen with the record in shown_, updates that record,
// and the drawing steps then read the screen from it. The surface path converts what changed into
// frame_, enlarges it and pushes those rectangles; the renderer path redraws the whole picture.
// Buffers, textures and the enlarger are kept between frames and renewed when their sizes no
// longer fit.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGB888;

bool Empty(const platform::view::ViewRect& rect) {
  return rect.width <= 0 || rect.height <= 0;
}

// Black around the picture.
void FillBorder(SDL_Surface* surface, const platform::view::ViewRect& view) {
  // For a 1000 by 600 surface and an 800 by 600 view at x 100, the top and bottom strips have no
  // height and are skipped, and each side strip is 100 wide.
  const int right = view.x + view.width;
  const int bottom = view.y + view.height;
  const SDL_Rect border[] = {{0, 0, surface->w, view.y},
                             {0, bottom, surface->w, surface->h - bottom},
                             {0, view.y, view.x, view.height},
                             {right, view.y, surface->w - right, view.height}};
  for (const SDL_Rect& rect : border) {
    if (rect.w > 0 && rect.h > 0) {
      SDL_FillRect(surface, &rect, SDL_MapRGB(surface->format, 0, 0, 0));
    }
  }
}

}  // namespace

// The window and the renderer are borrowed and must outlive this object, whose textures belong to
// that renderer.
Presenter::Presenter(SDL_Window* window, SDL_Renderer* renderer,
                     bool four_by_three)
    : window_(window),
      renderer_(renderer),
      four_by_three_(four_by_three),
      pusher_(renderer ? nullptr : std::make_unique<XPusher>(window)) {}

bool Presenter::Outstanding(const platform::Screen& screen,
                            std::optional<shared::CursorSpot> cursor) const {
  return shown_.Outstanding(screen, cursor);
}

void Presenter::Show(const platform::Screen& screen,
                     std::optional<shared::CursorSpot> cursor) {
  // The old state is read before shown_.Shown replaces it, since the changes and the arrow's
  // former place are measured against it.
  const bool whole = shown_.Whole(screen);
  const std::optional<shared::CursorSpot> was = shown_.cursor();
  if (renderer_) {
    shown_.Shown(screen, cursor);
    ShowOnGpu(cursor);
    return;
  }
  std::vector<platform::view::ViewRect> changed;
  if (!whole) changed = shown_.ChangedParts(screen);
  shown_.Shown(screen, cursor);
  ShowOnSurface(std::move(changed), whole, was, cursor);
}

void Presenter::ShowOnSurface(std::vector<platform::view::ViewRect> parts,
                              bool whole, std::optional<shared::CursorSpot> was,
                              std::optional<shared::CursorSpot> cursor) {
  // SDL replaces the window's surface after a resize, so it is fetched for each frame and not
  // kept.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const platform::view::ViewRect view =
      platform::view::FitPicture(surface->w, surface->h, four_by_three_);
  const int width = shown_.screen().pixel_width();
  // When the sizes no longer fit, every pixel of the view gets a new place, so redrawing only the
  // changed parts would not do.
  if (!enlarger_ || !enlarger_->Fits(width, platform::kScreenHeight, view.width,
                                     view.height)) {
    enlarger_.emplace(width, platform::kScreenHeight, view.width, view.height);
    whole = true;
  }
  if (static_cast<int>(frame_.size()) != width * platform::kScreenHeight) {
    frame_.assign(width * platform::kScreenHeight, 0);
    whole = true;
  }
  // The parts of the screen that changed, and the arrow's old and new
  // places where those parts do not hold them.
  if (whole) parts = {{0, 0, width, platform::kScreenHeight}};
  for (const platform::view::ViewRect& part : parts) {
    shared::ConvertPart(shown_.screen(), frame_.data(), width, part);
  }
  // The rectangle must lie inside a single part. One spread over two parts counts as not covered
  // and is merely done again.
  auto covered = [&](const platform::view::ViewRect& rect) {
    return std::any_of(parts.begin(), parts.end(), [&](const auto& part) {
      return rect.x >= part.x && rect.x + rect.width <= part.x + part.width &&
             rect.y >= part.y && rect.y + rect.height <= part.y + part.height;
    });
  };
  // frame_ still holds the old arrow; converting its place from the screen wipes it. This comes
  // before the new arrow is drawn, because the two places can overlap.
  if (was) {
    const platform::view::ViewRect old = shared::CursorRect(width, *was);
    if (!Empty(old) && !covered(old)) {
      shared::ConvertPart(shown_.screen(), frame_.data(), width, old);
      parts.push_back(old);
    }
  }
  // The arrow is drawn even if it has not moved, as a converted part may have wiped some of it.
  // Its old rectangle may be in the parts by now, so an unmoved arrow is not added twice.
  if (cursor) {
    shared::DrawCursor(frame_.data(), width, width, *cursor);
    const platform::view::ViewRect now = shared::CursorRect(width, *cursor);
    if (!Empty(now) && !covered(now)) parts.push_back(now);
  }
  PushParts(surface, view, parts, whole);
}

// Enlarges the changed parts of the frame into the view and puts them on
// the display: straight into a 32-bit RGB surface, else through `picture_`.
void Presenter::PushParts(SDL_Surface* surface,
                          const platform::view::ViewRect& view,
                          const std::vector<platform::view::ViewRect>& parts,
                          bool whole) {
  const bool direct = surface->format->format == SDL_PIXELFORMAT_RGB888 ||
                      surface->format->format == SDL_PIXELFORMAT_ARGB8888;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  std::uint32_t* out = nullptr;
  int pitch = view.width;
  if (direct) {
    // SDL's pitch is in bytes and the enlarger's in 32-bit pixels. The pointer starts at the
    // view's top left corner, so the enlarger's coordinates are relative to the view on both
    // routes.
    pitch = surface->pitch / 4;
    out =
        static_cast<std::uint32_t*>(surface->pixels) + view.y * pitch + view.x;
  } else {
    picture_.resize(view.width * view.height);
    out = picture_.data();
  }
  std::vector<SDL_Rect> rects;
  for (const platform::view::ViewRect& part : parts) {
    if (Empty(part)) continue;
    const platform::view::ViewRect done = enlarger_->EnlargePart(
        frame_.data(), shown_.screen().pixel_width(), out, pitch, part);
    if (!Empty(done)) {
      rects.push_back(
          {view.x + done.x, view.y + done.y, done.width, done.height});
    }
  }
  // The blits and fills that follow need the surface unlocked.
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!direct) {
    // This surface only wraps the memory of `picture_`, which must keep its size while the wrapper
    // lives.
    std::unique_ptr<SDL_Surface, SurfaceDeleter> source(
        SDL_CreateRGBSurfaceWithFormatFrom(picture_.data(), view.width,
                                           view.height, 32, view.width * 4,
                                           kFormat));
    if (!source) return;
    for (SDL_Rect& rect : rects) {
      // The rectangles are in surface coordinates, so the view's origin is taken off to find the
      // same pixels in `picture_`. The blit writes its clipped target back into rect.
      SDL_Rect from{rect.x - view.x, rect.y - view.y, rect.w, rect.h};
      SDL_BlitSurface(source.get(), &from, surface, &rect);
    }
  }
  int area = 0;
  for (const SDL_Rect& rect : rects) area += rect.w * rect.h;
  // The border stays as it is drawn while the surface and the view do.
  const Border border{surface, surface->pixels, surface->w, surface->h, view};
  const bool new_border = border_ != border;
  if (new_border) {
    FillBorder(surface, view);
    border_ = border;
  }
  // The X server puts a whole window faster than a large part of one.
  if (whole || new_border || area > surface->w * surface->h / 2) {
    SDL_UpdateWindowSurface(window_);
  } else if (!rects.empty() && !(pusher_ && pusher_->Push(surface, rects))) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(),
                                 static_cast<int>(rects.size()));
  }
}

// Only the size is compared, so each kept texture must be asked for with the same access and scale
// mode every time. After a failed creation the empty texture makes the next call try again. The
// result stays owned by `kept`.
SDL_Texture* Presenter::Sized(SizedTexture& kept, int width, int height,
                              int access, SDL_ScaleMode scale_mode) {
  if (!kept.texture || kept.width != width || kept.height != height) {
    kept.texture.reset();
    kept.texture.reset(
        SDL_CreateTexture(renderer_, kFormat, access, width, height));
    if (kept.texture) {
      SDL_SetTextureBlendMode(kept.texture.get(), SDL_BLENDMODE_NONE);
      SDL_SetTextureScaleMode(kept.texture.get(), scale_mode);
    }
    kept.width = width;
    kept.height = height;
  }
  return kept.texture.get();
}

// Gives at least 1 by 1, even when SDL reports no size.
std::pair<int, int> Presenter::OutputSize() const {
  int width = 0;
  int height = 0;
  if (renderer_) {
    SDL_GetRendererOutputSize(renderer_, &width, &height);
  } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
    width = surface->w;
    height = surface->h;
  }
  return {std::max(width, 1), std::max(height, 1)};
}

void Presenter::ShowOnGpu(std::optional<shared::CursorSpot> cursor) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const platform::view::ViewRect view =
      platform::view::FitPicture(width, height, four_by_three_);
  SDL_Texture* picture = EnlargeOnGpu(view, cursor);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // SDL does not promise the old contents after a present, so everything is drawn anew; the clear
  // also paints the border. Without a picture the frame is black.
  SDL_RenderClear(renderer_);
  const SDL_Rect target{view.x, view.y, view.width, view.height};
  if (picture) SDL_RenderCopy(renderer_, picture, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

// Enlarges by whole factors with hard pixel edges and leaves the remaining scaling to the smooth
// copy in ShowOnGpu. With a factor of 3, a 320 pixel row becomes 960 wide before it is smoothed.
// Null means that the source texture could not be made or locked.
SDL_Texture* Presenter::EnlargeOnGpu(const platform::view::ViewRect& view,
                                     std::optional<shared::CursorSpot> cursor) {
  const int width = shown_.screen().pixel_width();
  SDL_Texture* source =
      Sized(source_, width, platform::kScreenHeight,
            SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest);
  void* pixels = nullptr;
  int pitch = 0;
  if (!source || SDL_LockTexture(source, nullptr, &pixels, &pitch) != 0) {
    return nullptr;
  }
  auto* out = static_cast<std::uint32_t*>(pixels);
  shared::ConvertFrame(shown_.screen(), out, pitch / 4);
  if (cursor) shared::DrawCursor(out, pitch / 4, width, *cursor);
  SDL_UnlockTexture(source);

  const platform::view::Prescale factor =
      platform::view::PrescaleFor(width, platform::kScreenHeight, view);
  const int enlarged_width = width * factor.x;
  const int enlarged_height = platform::kScreenHeight * factor.y;
  // Whole factors already fill the view, so one copy with nearest scaling does it all.
  if (enlarged_width == view.width && enlarged_height == view.height) {
    return source;
  }
  SDL_Texture* enlarged = Sized(enlarged_, enlarged_width, enlarged_height,
                                SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear);
  // Without a render target the source is still shown, scaled in one step with nearest sampling.
  if (!enlarged || SDL_SetRenderTarget(renderer_, enlarged) != 0) {
    return source;
  }
  SDL_RenderCopy(renderer_, source, nullptr, nullptr);
  // ShowOnGpu clears and presents next, so drawing must be back on the window by then.
  SDL_SetRenderTarget(renderer_, nullptr);
  return enlarged;
}

}  // namespace kelmor::desktop
