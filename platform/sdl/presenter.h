// Puts frames in the window: the screen's pixels with the arrow over them,
// enlarged with sharp pixel edges, scaled smoothly to the picture's place and
// letterboxed in black. With the software renderer the enlargement is done
// in one pass on the CPU; other renderers do it on the GPU.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/screen.h"
#include "platform/sdl/frame.h"
#include "platform/view/enlarger.h"
#include "platform/view/view_mapping.h"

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
  // A texture kept while its size fits.
  struct SizedTexture {
    Texture texture;
    int width = 0;
    int height = 0;
  };

  void Draw(std::optional<CursorSpot> cursor);
  SDL_Texture* EnlargeOnCpu(const view::ViewRect& view,
                            std::optional<CursorSpot> cursor);
  SDL_Texture* EnlargeOnGpu(const view::ViewRect& view,
                            std::optional<CursorSpot> cursor);
  void FillBorder(int width, int height, const view::ViewRect& view);
  SDL_Texture* Sized(SizedTexture& kept, int width, int height, int access,
                     SDL_ScaleMode scale_mode);

  SDL_Renderer* renderer_;
  bool four_by_three_;
  bool software_;
  SizedTexture source_;    // the screen's own pixels (GPU)
  SizedTexture enlarged_;  // whole-factor enlargement (GPU)
  SizedTexture picture_;   // the finished picture (CPU)
  std::vector<std::uint32_t> frame_;
  std::optional<view::Enlarger> enlarger_;
  Screen shown_;
  std::optional<CursorSpot> shown_cursor_;
  bool stale_ = true;
};

}  // namespace kelmor::platform::sdl
