// Puts frames in the window: the screen's pixels with the arrow over them,
// enlarged with sharp pixel edges, scaled smoothly to the picture's place and
// letterboxed in black. Without a GPU renderer the enlargement is done on
// the CPU straight into the window's surface, again only where the screen or
// the arrow changed (a few rectangles, each of the rows and the columns that
// changed), and only those rectangles are pushed to the display
// (on X, a part of the window through the connection, without waiting for
// the server); a GPU renderer does it on the GPU.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

#include "hosts/desktop/x_pusher.h"
#include "hosts/shared/frame.h"
#include "hosts/shared/shown_frame.h"
#include "platform/screen.h"
#include "platform/view/enlarger.h"
#include "platform/view/view_mapping.h"

namespace kelmor::desktop {

class Presenter {
 public:
  // `renderer` null: frames go to the window's surface.
  Presenter(SDL_Window* window, SDL_Renderer* renderer, bool four_by_three);

  // Shows the screen now, with the arrow at `cursor` unless there is none.
  void Show(const platform::Screen& screen,
            std::optional<shared::CursorSpot> cursor);
  // True when the window does not show this screen and cursor.
  bool Outstanding(const platform::Screen& screen,
                   std::optional<shared::CursorSpot> cursor) const;
  // The window must be drawn again (resized, uncovered).
  void Invalidate() {
    shown_.Invalidate();
    border_.reset();
  }
  // The screen as last shown.
  const platform::Screen& shown() const { return shown_.screen(); }
  // The size in pixels of what the window shows (its drawable area).
  std::pair<int, int> OutputSize() const;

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
  struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  // The surface and the view that the black border was last drawn around.
  struct Border {
    SDL_Surface* surface;
    void* pixels;
    int width;
    int height;
    platform::view::ViewRect view;
    friend bool operator==(const Border&, const Border&) = default;
  };

  void ShowOnSurface(std::vector<platform::view::ViewRect> parts, bool whole,
                     std::optional<shared::CursorSpot> was,
                     std::optional<shared::CursorSpot> cursor);
  void PushParts(SDL_Surface* surface, const platform::view::ViewRect& view,
                 const std::vector<platform::view::ViewRect>& parts,
                 bool whole);
  void ShowOnGpu(std::optional<shared::CursorSpot> cursor);
  SDL_Texture* EnlargeOnGpu(const platform::view::ViewRect& view,
                            std::optional<shared::CursorSpot> cursor);
  SDL_Texture* Sized(SizedTexture& kept, int width, int height, int access,
                     SDL_ScaleMode scale_mode);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool four_by_three_;
  SizedTexture source_;                 // the screen's own pixels (GPU)
  SizedTexture enlarged_;               // whole-factor enlargement (GPU)
  std::vector<std::uint32_t> frame_;    // the screen with the arrow (CPU)
  std::vector<std::uint32_t> picture_;  // the view, when the surface is not
                                        // 32-bit RGB (CPU)
  std::optional<platform::view::Enlarger> enlarger_;
  std::optional<Border> border_;     // none until drawn, and after Invalidate
  std::unique_ptr<XPusher> pusher_;  // parts of frames on the surface (X)
  shared::ShownFrame shown_;
};

}  // namespace kelmor::desktop
