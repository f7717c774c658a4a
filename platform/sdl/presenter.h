// Puts frames in the window: the screen's pixels with the arrow over them,
// enlarged with sharp pixel edges, scaled smoothly to the picture's place and
// letterboxed in black.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>

#include "platform/screen.h"
#include "platform/sdl/frame.h"

namespace kelmor::platform::sdl {

class Presenter {
 public:
  Presenter(SDL_Renderer* renderer, bool four_by_three);

  // Shows the screen now, with the arrow at `cursor` unless there is none.
  void Show(const Screen& screen, std::optional<CursorSpot> cursor);
  // True when the window does not show this screen and cursor.
  bool Outstanding(const Screen& screen,
                   std::optional<CursorSpot> cursor) const;
  // The window must be drawn again (resized, uncovered).
  void Invalidate() { stale_ = true; }
  // The screen as last shown.
  const Screen& shown() const { return shown_; }

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };
  using Texture = std::unique_ptr<SDL_Texture, TextureDeleter>;

  void Draw(std::optional<CursorSpot> cursor);
  SDL_Texture* Source(int width);
  SDL_Texture* Enlarged(int width, int height);
  Texture Make(int width, int height, int access, SDL_ScaleMode scale_mode);

  SDL_Renderer* renderer_;
  bool four_by_three_;
  Texture graphics_;
  Texture text_;
  Texture enlarged_;
  int enlarged_width_ = 0;
  int enlarged_height_ = 0;
  Screen shown_;
  std::optional<CursorSpot> shown_cursor_;
  bool stale_ = true;
};

}  // namespace kelmor::platform::sdl
