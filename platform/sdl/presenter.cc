// Frame presentation through the SDL renderer.
#include "platform/sdl/presenter.h"

#include <cstdint>
#include <cstring>

namespace kelmor::platform::sdl {
namespace {

// Draws the program's screen into an SDL window and remembers what it drew. Show stores the screen
// and cursor, then Draw fits the picture to the window, has it enlarged on the CPU or the GPU,
// fills the border and presents. Outstanding compares against the stored copy, so a caller can
// leave out frames that would look the same. Textures and the enlarger are kept between frames and
// rebuilt when a size changes.
constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGB888;

// A failed query counts as not software, which selects the GPU path.
bool IsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 &&
         (info.flags & SDL_RENDERER_SOFTWARE);
}

}  // namespace

Presenter::Presenter(SDL_Renderer* renderer, bool four_by_three)
    : renderer_(renderer),
      four_by_three_(four_by_three),
      software_(IsSoftware(renderer)) {}

// The mode is compared before the pixels, so memcmp runs only on two screens of the same mode.
bool Presenter::Outstanding(const Screen& screen,
                            std::optional<CursorSpot> cursor) const {
  return stale_ || screen.mode != shown_.mode || cursor != shown_cursor_ ||
         std::memcmp(screen.pixels(), shown_.pixels(),
                     screen.pixel_width() * kScreenHeight) != 0;
}

void Presenter::Show(const Screen& screen, std::optional<CursorSpot> cursor) {
  shown_.mode = screen.mode;
  if (screen.mode == ScreenMode::kGraphics) {
    shown_.graphics = screen.graphics;
  } else {
    shown_.text = screen.text;
  }
  shown_cursor_ = cursor;
  stale_ = false;
  Draw(cursor);
}

// Returns a texture still owned by `kept`, or null when creation fails; a null texture is tried
// again on the next call. Only the size is compared, so each SizedTexture must be used with one
// access and one scale mode.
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

void Presenter::Draw(std::optional<CursorSpot> cursor) {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const view::ViewRect view = view::FitPicture(width, height, four_by_three_);
  SDL_Texture* picture =
      software_ ? EnlargeOnCpu(view, cursor) : EnlargeOnGpu(view, cursor);
  FillBorder(width, height, view);
  const SDL_Rect target{view.x, view.y, view.width, view.height};
  if (picture) SDL_RenderCopy(renderer_, picture, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

// The texture has the exact size of the view, so the copy in Draw does not scale it again. The
// arrow is drawn before the enlargement and so grows with the picture.
SDL_Texture* Presenter::EnlargeOnCpu(const view::ViewRect& view,
                                     std::optional<CursorSpot> cursor) {
  const int width = shown_.pixel_width();
  frame_.resize(width * kScreenHeight);
  ConvertFrame(shown_, frame_.data(), width);
  if (cursor) DrawCursor(frame_.data(), width, width, *cursor);
  // An enlarger's tables hold for one pair of sizes only.
  if (!enlarger_ ||
      !enlarger_->Fits(width, kScreenHeight, view.width, view.height)) {
    enlarger_.emplace(width, kScreenHeight, view.width, view.height);
  }
  SDL_Texture* picture =
      Sized(picture_, view.width, view.height, SDL_TEXTUREACCESS_STREAMING,
            SDL_ScaleModeNearest);
  void* pixels = nullptr;
  int pitch = 0;
  if (!picture || SDL_LockTexture(picture, nullptr, &pixels, &pitch) != 0) {
    return nullptr;
  }
  // SDL gives the pitch in bytes and the enlarger wants pixels, four bytes each. The pitch may be
  // more than the width.
  enlarger_->Enlarge(frame_.data(), width, static_cast<std::uint32_t*>(pixels),
                     pitch / 4);
  SDL_UnlockTexture(picture);
  return picture;
}

SDL_Texture* Presenter::EnlargeOnGpu(const view::ViewRect& view,
                                     std::optional<CursorSpot> cursor) {
  const int width = shown_.pixel_width();
  SDL_Texture* source =
      Sized(source_, width, kScreenHeight, SDL_TEXTUREACCESS_STREAMING,
            SDL_ScaleModeNearest);
  void* pixels = nullptr;
  int pitch = 0;
  if (!source || SDL_LockTexture(source, nullptr, &pixels, &pitch) != 0) {
    return nullptr;
  }
  auto* out = static_cast<std::uint32_t*>(pixels);
  ConvertFrame(shown_, out, pitch / 4);
  if (cursor) DrawCursor(out, pitch / 4, width, *cursor);
  SDL_UnlockTexture(source);

  // The first step repeats pixels by a whole factor with nearest scaling, the second is the linear
  // copy in Draw. With a width of 320 and a factor of 4, the texture is 1280 wide before it is
  // fitted to the view.
  const view::Prescale factor = view::PrescaleFor(width, kScreenHeight, view);
  const int enlarged_width = width * factor.x;
  const int enlarged_height = kScreenHeight * factor.y;
  // The whole factor already gives the view's size, so the nearest copy in Draw is enough.
  if (enlarged_width == view.width && enlarged_height == view.height) {
    return source;
  }
  SDL_Texture* enlarged = Sized(enlarged_, enlarged_width, enlarged_height,
                                SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear);
  // Without a target texture the picture is still shown, scaled straight from the source with
  // nearest scaling.
  if (!enlarged || SDL_SetRenderTarget(renderer_, enlarged) != 0) {
    return source;
  }
  SDL_RenderCopy(renderer_, source, nullptr, nullptr);
  // Null makes the window the target again; without this the border and picture would be drawn
  // into the texture.
  SDL_SetRenderTarget(renderer_, nullptr);
  return enlarged;
}

// Black around the picture: the whole window on the GPU, only the border
// with the software renderer (the picture covers the rest).
void Presenter::FillBorder(int width, int height, const view::ViewRect& view) {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  if (!software_) {
    SDL_RenderClear(renderer_);
    return;
  }
  const int right = view.x + view.width;
  const int bottom = view.y + view.height;
  // The side strips span only the picture's height, so no strip overlaps another. A 1000 by 750
  // picture at y 25 in a 1000 by 800 window leaves 25 rows above and below, and sides of width 0
  // that are skipped.
  const SDL_Rect border[] = {{0, 0, width, view.y},
                             {0, bottom, width, height - bottom},
                             {0, view.y, view.x, view.height},
                             {right, view.y, width - right, view.height}};
  for (const SDL_Rect& rect : border) {
    if (rect.w > 0 && rect.h > 0) SDL_RenderFillRect(renderer_, &rect);
  }
}

}  // namespace kelmor::platform::sdl
