// Frame presentation through the SDL renderer.
#include "platform/sdl/presenter.h"

#include <cstdint>
#include <cstring>

#include "platform/sdl/view_mapping.h"

namespace kelmor::platform::sdl {
namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_RGB888;

}  // namespace

Presenter::Presenter(SDL_Renderer* renderer, bool four_by_three)
    : renderer_(renderer), four_by_three_(four_by_three) {}

Presenter::Texture Presenter::Make(int width, int height, int access,
                                   SDL_ScaleMode scale_mode) {
  Texture texture(SDL_CreateTexture(renderer_, kFormat, access, width, height));
  if (texture) {
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture.get(), scale_mode);
  }
  return texture;
}

SDL_Texture* Presenter::Source(int width) {
  Texture& texture = width == kScreenWidth ? graphics_ : text_;
  if (!texture) {
    texture = Make(width, kScreenHeight, SDL_TEXTUREACCESS_STREAMING,
                   SDL_ScaleModeNearest);
  }
  return texture.get();
}

SDL_Texture* Presenter::Enlarged(int width, int height) {
  if (!enlarged_ || enlarged_width_ != width || enlarged_height_ != height) {
    enlarged_.reset();
    enlarged_ =
        Make(width, height, SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear);
    enlarged_width_ = width;
    enlarged_height_ = height;
  }
  return enlarged_.get();
}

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

void Presenter::Draw(std::optional<CursorSpot> cursor) {
  const Screen& screen = shown_;
  const int width = screen.pixel_width();
  SDL_Texture* source = Source(width);
  void* pixels = nullptr;
  int pitch = 0;
  if (!source || SDL_LockTexture(source, nullptr, &pixels, &pitch) != 0) return;
  auto* out = static_cast<std::uint32_t*>(pixels);
  ConvertFrame(screen, out, pitch / 4);
  if (cursor) DrawCursor(out, pitch / 4, width, *cursor);
  SDL_UnlockTexture(source);

  int output_width = 0;
  int output_height = 0;
  SDL_GetRendererOutputSize(renderer_, &output_width, &output_height);
  const ViewRect view = FitPicture(output_width, output_height, four_by_three_);
  const Prescale factor = PrescaleFor(width, kScreenHeight, view);
  const SDL_Rect target{view.x, view.y, view.width, view.height};
  const int enlarged_width = width * factor.x;
  const int enlarged_height = kScreenHeight * factor.y;
  SDL_Texture* shown = source;
  if (enlarged_width != view.width || enlarged_height != view.height) {
    if (SDL_Texture* enlarged = Enlarged(enlarged_width, enlarged_height);
        enlarged && SDL_SetRenderTarget(renderer_, enlarged) == 0) {
      SDL_RenderCopy(renderer_, source, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      shown = enlarged;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, shown, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

}  // namespace kelmor::platform::sdl
